#include "SpatialSeriesFile.h"

#include <map>
#include <set>

#include "CInputSeriesContainer.h"
#include "IdText.h"
#include "TextFile.h"

namespace spatialseries {

namespace {

// Blanks and control characters, as trimmed from a path line.
std::string_view TrimPath(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The ids of a reach list line, trimmed of their blanks (a no-break space
// included); empty fields are dropped.
std::vector<std::string> ReachIds(const std::string& line) {
  CInputSeries scratch;
  scratch.SetColumnNames(line);
  std::vector<std::string> ids;
  for (const std::string& field : scratch.columnNames) {
    const std::string_view id = textio::TrimId(field);
    if (!id.empty()) ids.emplace_back(id);
  }
  return ids;
}

}  // namespace

bool Write(const std::string& path, const CInputSeriesContainer& container, std::string* error) {
  return textio::ReplaceFile(
      path,
      [&container](std::ostream& out) {
        for (const auto& [name, series] : container.series) {
          textio::PutLine(out, series.fileName);
          textio::PutLine(out, series.GetColumnNames());
        }
      },
      error);
}

namespace {

std::vector<Pair> ReadPairs(const std::string& path) {
  textio::TextInput in = textio::OpenFile(path);
  std::vector<Pair> read;
  std::string line;
  int number = 0;
  while (textio::GetLine(in, line)) {
    ++number;
    const std::string_view file = TrimPath(line);
    if (file.empty()) continue;
    const std::string overlong = textio::OverlongPath("the driving-data file name", file);
    if (!overlong.empty()) throw textio::FileError(path, number, overlong);
    Pair pair;
    pair.file = std::string(file);
    pair.line = number;
    if (textio::GetLine(in, line)) {
      pair.reachLine = ++number;
      if (!textio::Trim(line).empty()) pair.reaches = ReachIds(line);
    }
    read.push_back(std::move(pair));
  }
  if (in.bad()) throw textio::FileError(path, 0, "cannot read the file");
  return read;
}

}  // namespace

bool Read(const std::string& path, std::vector<Pair>& pairs, std::string* error) {
  try {
    pairs = ReadPairs(path);
    return true;
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(path);
    return false;
  }
}

bool CheckReaches(const std::string& path, const std::vector<Pair>& pairs,
                  const std::function<bool(const std::string&)>& isReach, std::string* error) {
  for (const Pair& pair : pairs)
    for (const std::string& id : pair.reaches)
      if (!isReach(id)) {
        if (error)
          *error =
              textio::FileError(path, pair.reachLine,
                                "the reach list names " + textio::Quote(id) + ", which is not a reach of the network")
                  .what();
        return false;
      }
  return true;
}

std::vector<std::string> Files(const std::vector<Pair>& pairs) {
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const Pair& pair : pairs)
    if (seen.insert(pair.file).second) files.push_back(pair.file);
  return files;
}

int Assign(const std::vector<Pair>& pairs, CInputSeriesContainer& container) {
  // Each file's series in name order (the map's order), handed out in turn.
  std::map<std::string, std::vector<CInputSeries*>> byFile;
  for (auto& [name, series] : container.series) {
    series.columnNames.clear();
    byFile[series.fileName].push_back(&series);
  }
  std::map<std::string, std::size_t> used;
  int unmatched = 0;
  for (const Pair& pair : pairs) {
    auto found = byFile.find(pair.file);
    std::size_t& next = used[pair.file];
    if (found == byFile.end() || next >= found->second.size()) {
      ++unmatched;
      continue;
    }
    found->second[next++]->columnNames = pair.reaches;
  }
  return unmatched;
}

}  // namespace spatialseries
