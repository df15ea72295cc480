#include "CLandSeries.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "TextFile.h"

namespace {

// Line (from 1) of the position in the text.
int LineAt(const std::string& text, std::streamoff position) {
  auto end = text.begin() + std::clamp<std::streamoff>(position, 0, static_cast<std::streamoff>(text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

class RecordReader {
 public:
  RecordReader(const std::string& path, const std::string& text) : path_(path), text_(text), in_(text) {
    textio::Classic(in_);
  }

  std::istringstream& stream() { return in_; }

  // Fails at the position the stream stopped at.
  [[noreturn]] void Fail(const std::string& what) {
    in_.clear();
    std::streamoff position = in_.tellg();
    if (position < 0) position = static_cast<std::streamoff>(text_.size());
    throw textio::FileError(path_, LineAt(text_, position), what);
  }

  // After a failed extraction: the end of the text or an unreadable item.
  [[noreturn]] void FailItem(const std::string& what) {
    Fail((in_.eof() ? "unexpected end of file (expected " : "cannot read ") + what + (in_.eof() ? ")" : ""));
  }

 private:
  const std::string& path_;
  const std::string& text_;
  std::istringstream in_;
};

}  // namespace

CLandSeries::CLandSeries(const std::string& fileName_, int landscapeUnitCount) {
  periods = Read(fileName_, landscapeUnitCount);
  fileName = fileName_;
}

bool CLandSeries::Load(const std::string& path, int landscapeUnitCount, std::string* error) {
  try {
    periods = Read(path, landscapeUnitCount);
    fileName = path;
    return true;
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(path);
    return false;
  }
}

std::map<std::string, std::vector<CLandItem>> CLandSeries::Read(const std::string& path, int landscapeUnitCount) {
  textio::TextInput file = textio::OpenFile(path);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Read as words, a CR or a form feed would pass for a blank: the same rules
  // as for lines.
  textio::CheckLines(path, text);
  if (landscapeUnitCount < 0) throw textio::FileError(path, 0, "negative landscape-unit count");

  RecordReader reader(path, text);
  std::istringstream& in = reader.stream();
  std::map<std::string, std::vector<CLandItem>> fresh;
  std::string name;
  while (in >> name) {
    long count = 0;
    if (!(in >> count)) reader.FailItem("the number of periods of " + textio::Quote(name));
    if (count < 0) reader.Fail("the number of periods of " + textio::Quote(name) + " is negative");
    // Items are appended as they are read, so a count larger than the file
    // only runs into its end.
    std::vector<CLandItem> list;
    for (long n = 0; n < count; ++n) {
      CLandItem item(landscapeUnitCount);
      try {
        if (!(in >> item)) reader.FailItem("period " + std::to_string(n + 1) + " of " + textio::Quote(name));
      } catch (const std::invalid_argument& e) {
        reader.Fail(std::string("invalid date in period ") + std::to_string(n + 1) + " of " + textio::Quote(name) + ": " + e.what());
      }
      list.push_back(std::move(item));
    }
    fresh.insert_or_assign(name, std::move(list));
  }
  // An empty file would silently stand in for the loaded periods.
  const bool noPeriod = std::all_of(fresh.begin(), fresh.end(), [](const auto& unit) { return unit.second.empty(); });
  if (noPeriod) throw textio::FileError(path, 0, "the file holds no land-use period");
  return fresh;
}

const std::vector<CLandItem>& CLandSeries::Get(const std::string& name) const {
  static const std::vector<CLandItem> kNone;
  auto it = periods.find(name);
  return it == periods.end() ? kNone : it->second;
}
