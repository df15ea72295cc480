#include "SpatialSeriesFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "CInputSeriesContainer.h"
#include "IdText.h"
#include "TextFile.h"

namespace spatialseries {

namespace {

// What the reader drops at the ends of a file name's line.
constexpr std::string_view kBlanks = " \t";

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

bool IsBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

// How a .sts in `folder` names a driving-data file: relative to the folder
// when the file is in or below it, otherwise by its full path. A relative
// name was read from the working folder. A name that starts with a blank
// is written after "./", so that the blank is no longer at the line's start.
std::string NameInFolder(const std::string& folder, const std::string& file) {
  const std::string name = textio::RelativeTo(folder, textio::IsFullPath(file) ? file : textio::FullPath(file));
  if (!name.empty() && IsBlank(name.front())) return "./" + name;
  return name;
}

// A whole path in a refusal: Quote cuts a long one, and the part it cuts
// may be the part that tells two files apart.
std::string Whole(const std::string& path) { return "\"" + textio::Visible(path) + "\""; }

// Empty when the two regular files hold the same bytes; otherwise the end
// of a refusal that says why they cannot be taken as one.
std::string Difference(const std::string& beside, const std::string& working) {
  for (const std::string& file : {beside, working}) {
    const std::string why = textio::NotARegularFile(file);
    if (!why.empty()) return Whole(file) + " cannot be compared with the other (" + why + ")";
  }
  std::error_code besideFailed, workingFailed;
  const auto besideSize = std::filesystem::file_size(beside, besideFailed);
  const auto workingSize = std::filesystem::file_size(working, workingFailed);
  if (!besideFailed && !workingFailed && besideSize != workingSize) return "the two differ";
  std::ifstream a(beside, std::ios::binary);
  std::ifstream b(working, std::ios::binary);
  constexpr std::size_t kChunk = 1 << 16;
  std::vector<char> left(kChunk), right(kChunk);
  while (a && b) {
    a.read(left.data(), kChunk);
    b.read(right.data(), kChunk);
    if (a.bad() || b.bad()) break;
    if (a.gcount() != b.gcount() || !std::equal(left.begin(), left.begin() + a.gcount(), right.begin()))
      return "the two differ";
    if (a.eof() && b.eof()) return std::string();
  }
  return Whole(a.bad() || !a.is_open() ? beside : working) + " cannot be read to compare the two";
}

// The file a .sts in `folder` names at line `line` of `path`, and whether
// it is the working folder's. A relative name is taken from the folder, as
// a project's names are. Earlier builds took it from the working folder,
// and it still comes from there where nothing of that name is beside the
// .sts. Where both folders hold one, only the same bytes leave no doubt
// which file was meant.
std::pair<std::string, bool> FileNamed(const std::string& path, int line, const std::string& folder,
                                       const std::string& named) {
  if (textio::IsFullPath(named)) return {named, false};
  const std::string beside = textio::ResolvedFrom(folder, named);
  const std::string working = textio::FullPath(named);
  std::error_code failed;
  const bool there = std::filesystem::exists(beside, failed);
  if (!std::filesystem::exists(working, failed)) return {beside, false};
  if (!there) return {working, true};
  if (std::filesystem::equivalent(beside, working, failed)) return {beside, false};
  const std::string difference = Difference(beside, working);
  if (difference.empty()) return {beside, false};
  throw textio::FileError(path, line,
                          "the driving-data file name " + Whole(named) + " names two files, " + Whole(beside) +
                              " beside this file and " + Whole(working) + " in the working folder, and " +
                              difference + ": write the full path of the one to be read");
}

}  // namespace

bool Write(const std::string& path, const CInputSeriesContainer& container, std::string* error) {
  const std::string folder = textio::FolderOfFile(path);
  std::vector<std::string> names;
  textio::TextsToWrite texts;
  for (const auto& [name, series] : container.series) {
    names.push_back(NameInFolder(folder, series.fileName));
    texts.Add(names.back(), "the driving-data file name");
    // No prefix keeps a blank at the end: such a name is refused.
    if (!names.back().empty() && IsBlank(names.back().back()))
      texts.Refuse("the driving-data file " + Whole(series.fileName) +
                   " ends in a blank, which a line of this file cannot keep: it would be read as another file");
    for (const std::string& id : series.columnNames)
      texts.Add(id, "a reach assigned to " + Whole(series.fileName));
  }
  if (!texts.Writable(path, error)) return false;
  return textio::ReplaceFile(
      path,
      [&container, &names](std::ostream& out) {
        auto named = names.begin();
        for (const auto& [name, series] : container.series) {
          textio::PutLine(out, *named++);
          textio::PutLine(out, series.GetColumnNames());
        }
      },
      error);
}

namespace {

// A reach runs on one series: in two pairs it would run on the one that
// comes first in name order, whatever the file says.
void RefuseReachesInTwoPairs(const std::string& path, const std::vector<Pair>& pairs) {
  std::map<std::string, const Pair*> assigned;
  for (const Pair& pair : pairs)
    for (const std::string& id : pair.reaches) {
      const auto [first, added] = assigned.emplace(id, &pair);
      if (!added && first->second != &pair)
        throw textio::FileError(path, pair.line,
                                "the pair assigns reach " + textio::Quote(id) + ", which the pair at line " +
                                    std::to_string(first->second->line) + " assigns already");
    }
}

std::vector<Pair> ReadPairs(const std::string& path) {
  textio::TextInput in = textio::OpenFile(path);
  const std::string folder = textio::FolderOfFile(path);
  std::map<std::string, std::pair<std::string, bool>> found;  // by name: a file of many series is compared once
  std::vector<Pair> read;
  std::string line;
  int number = 0;
  while (textio::GetLine(in, line)) {
    ++number;
    const std::string_view file = textio::Trim(line, kBlanks);
    if (file.empty()) continue;
    const std::string overlong = textio::OverlongPath("the driving-data file name", file);
    if (!overlong.empty()) throw textio::FileError(path, number, overlong);
    Pair pair;
    pair.named = std::string(file);
    auto known = found.find(pair.named);
    if (known == found.end()) known = found.emplace(pair.named, FileNamed(path, number, folder, pair.named)).first;
    std::tie(pair.file, pair.fromWorkingFolder) = known->second;
    pair.line = number;
    if (textio::GetLine(in, line)) {
      pair.reachLine = ++number;
      if (!textio::Trim(line).empty()) pair.reaches = ReachIds(line);
    }
    read.push_back(std::move(pair));
  }
  if (in.bad()) throw textio::FileError(path, 0, "cannot read the file");
  RefuseReachesInTwoPairs(path, read);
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

namespace {

// The series each pair gets, null for none: the pairs of one file, in order,
// get that file's series in name order (the order the writer wrote them).
std::vector<CInputSeries*> Match(const std::vector<Pair>& pairs, CInputSeriesContainer& container) {
  std::map<std::string, std::vector<CInputSeries*>> byFile;
  for (auto& [name, series] : container.series) byFile[series.fileName].push_back(&series);
  std::map<std::string, std::size_t> used;
  std::vector<CInputSeries*> matched;
  for (const Pair& pair : pairs) {
    const auto found = byFile.find(pair.file);
    std::size_t& next = used[pair.file];
    const bool left = found != byFile.end() && next < found->second.size();
    matched.push_back(left ? found->second[next++] : nullptr);
  }
  return matched;
}

// What one driving-data file gave to the series read before it.
struct FileRead {
  int blocks = 0;                  // its block count
  std::size_t names = 0;           // the distinct names of its blocks
  std::vector<std::string> taken;  // the names an earlier file had given, in name order
};

std::string Lines(const std::vector<int>& lines) {
  std::string text = lines.size() == 1 ? "the pair at line " : "the pairs at lines ";
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(lines[i]);
  return text;
}

// Why the pair at `index` got no series of its file.
std::string NoSeriesReason(std::size_t index, const std::vector<Pair>& pairs, const std::vector<CInputSeries*>& matched,
                           const CInputSeriesContainer& container, const FileRead& read) {
  const std::string& file = pairs[index].file;
  const std::string head = "the driving-data file " + Whole(pairs[index].named) + " gives this pair no series: ";
  auto pairLines = [&](auto&& gets) {
    std::vector<int> lines;
    for (std::size_t i = 0; i < pairs.size(); ++i)
      if (matched[i] && gets(*matched[i])) lines.push_back(pairs[i].line);
    return lines;
  };
  if (!read.taken.empty()) {
    const CInputSeries& first = container.series.at(read.taken.front());
    const std::vector<int> holder = pairLines([&first](const CInputSeries& s) { return &s == &first; });
    const std::string why = holder.empty() ? Whole(first.fileName) + " already gave a series of that name"
                                           : Lines(holder) + " already has a series of that name from " +
                                                 Whole(first.fileName);
    return head + "its series " + textio::Quote(first.name) + " is not read, since " + why;
  }
  if (read.blocks > static_cast<int>(read.names))
    return head + "it holds " + std::to_string(read.blocks) + " series under " + std::to_string(read.names) +
           (read.names == 1 ? " name" : " names") + ", and of each name only the first series is read";
  if (read.blocks == 0) return head + "it holds no series";
  const std::vector<int> users = pairLines([&file](const CInputSeries& s) { return s.fileName == file; });
  return head + "it holds " + std::to_string(read.blocks) + " series, which " + Lines(users) + " already " +
         (users.size() == 1 ? "gets" : "get");
}

}  // namespace

int Assign(const std::vector<Pair>& pairs, CInputSeriesContainer& container) {
  for (auto& [name, series] : container.series) series.columnNames.clear();
  const std::vector<CInputSeries*> matched = Match(pairs, container);
  int unmatched = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (matched[i])
      matched[i]->columnNames = pairs[i].reaches;
    else
      ++unmatched;
  }
  return unmatched;
}

bool Load(const std::string& path, const std::vector<Pair>& pairs, const CParSet& parSet,
          CInputSeriesContainer& series, std::string* error) {
  auto fail = [&](int line, const std::string& reason) {
    if (error) *error = textio::FileError(path, line, reason).what();
    return false;
  };
  const std::vector<std::string> files = Files(pairs);
  if (files.empty()) return fail(1, "no driving-data file is named");

  // Each file on its own first, to know what it held: a block whose name an
  // earlier file gave is dropped, as a load of both files drops it.
  CInputSeriesContainer fresh;
  std::map<std::string, FileRead> reads;
  for (const std::string& file : files) {
    CInputSeriesContainer one;
    std::string why;
    if (!one.Load(file, parSet, &why)) {
      const auto first = std::find_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.file == file; });
      fail(first->line, "the driving-data file " + textio::Quote(first->named) + " cannot be read");
      if (error) *error += textio::kCrLf + why;
      return false;
    }
    FileRead& read = reads[file];
    read.blocks = one.blockCount;
    read.names = one.series.size();
    fresh.series.merge(one.series);
    for (const auto& [name, left] : one.series) read.taken.push_back(name);
    fresh.blockCount = one.blockCount;
    fresh.daysPerBlock = one.daysPerBlock;
  }

  const std::vector<CInputSeries*> matched = Match(pairs, fresh);
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (!matched[i]) return fail(pairs[i].line, NoSeriesReason(i, pairs, matched, fresh, reads.at(pairs[i].file)));
  Assign(pairs, fresh);
  series = std::move(fresh);
  return true;
}

}  // namespace spatialseries
