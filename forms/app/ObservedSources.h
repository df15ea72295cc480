// An observed-data file may be divided into sections by "SOURCE:" lines, one
// per source of the measurements; each section becomes an observation set of
// its own, named after its source. A file without such lines is one set.
#pragma once

#include <map>
#include <string>
#include <vector>

class CObsContainer;
class CStructure;

namespace obssource {

inline constexpr const char* kKeyword = "SOURCE:";
// Key of a set read from a file without sections: this prefix and a number.
inline constexpr const char* kUnsectionedPrefix = "Observed ";

// A line whose upper-cased copy holds the keyword anywhere.
bool IsHeader(const std::string& line);

// The upper-case source name of a header line: the text from 8 characters
// after the keyword; when the keyword does not start the line (position p),
// cut before the first occurrence of the upper-cased line's character at
// (length - p), which drops the closing quote or bracket of a header written
// as "SOURCE: name" or [SOURCE: name]; trailing blanks removed.
std::string SourceName(const std::string& line);

// The sections of the lines by source name (byte order). The line after a
// header always belongs to the section, whatever it holds; lines before the
// first header belong to none. Empty when the lines hold no header.
// *lineNumbers, when given, receives each section's lines' numbers in the file.
std::map<std::string, std::vector<std::string>> Split(const std::vector<std::string>& lines,
                                                      std::map<std::string, std::vector<int>>* lineNumbers = nullptr);

// Reads the file into `observed`: every section as a set under its source
// name (replacing a set of that name), or the whole file as one set under
// "Observed " + (sets stored + 1). The reach names of every new set join the
// container's; after sections the container is re-pointed at `network` and
// the set colours are drawn again. False, with the file, the line and the
// reason in *error, when the file cannot be read, holds an observation it
// cannot take or none at all; `observed` is then unchanged. *unmatchedLines,
// when given, receives the number of data lines that gave no observation,
// and *firstUnmatched the first of them ("line N: "<its text>"").
bool ParseObservedFile(const std::string& path, CObsContainer& observed, CStructure* network, std::string* error,
                       int* unmatchedLines = nullptr, std::string* firstUnmatched = nullptr);

}  // namespace obssource
