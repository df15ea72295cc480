// Reach and stream ids as people type them into the files: the blanks
// around an id, and between the ids of a list, are no part of any id.
#pragma once

#include <string_view>
#include <vector>

namespace textio {

// The id without the blanks around it: blank, tab and the no-break space
// that a spreadsheet puts after a comma, as byte A0 (Windows-1252) or as
// C2 A0 (a file saved as UTF-8). Another UTF-8 letter that ends in byte A0
// ("à" is C3 A0) is kept whole.
std::string_view TrimId(std::string_view text);

// The ids of a list separated by blanks: the white space that stream
// extraction skips, and the no-break space as above.
std::vector<std::string_view> IdWords(std::string_view text);

}  // namespace textio
