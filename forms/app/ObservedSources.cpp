/*
 * Reads an observation file into sets of a CObsContainer. Split cuts the lines into sections at
 * each header, a line holding kKeyword in any case, and SourceName names each section from the
 * text after the keyword. ParseObservedFile parses each section, or the whole file when no header
 * appears, into a CObsSet on a copy of the container. It replaces the caller's container only when
 * every step succeeded.
 */
#include "app/ObservedSources.h"

#include <cstring>

#include "CObsContainer.h"
#include "CObsSet.h"
#include "ObsException.h"
#include "TextFile.h"

namespace obssource {
namespace {

std::string UpperCase(const std::string& line) {
  std::string upper(line);
  for (char& c : upper) c = ToUpperChar(c);
  return upper;
}

// The keyword and the one character after it, normally a blank.
constexpr std::size_t kNameOffset = 8;

}  // namespace

bool IsHeader(const std::string& line) { return UpperCase(line).find(kKeyword) != std::string::npos; }

// Returns the name in upper case with trailing blanks removed; a rest that is all blanks gives an
// empty name.
std::string SourceName(const std::string& line) {
  const std::string upper = UpperCase(line);
  const std::size_t p = upper.find(kKeyword);
  if (p == std::string::npos) return {};
  // A keyword at the very end of the line leaves no name.
  std::string name = p + kNameOffset < upper.size() ? upper.substr(p + kNameOffset) : std::string();
  // With p characters before the keyword, the character at length − p, the first of the line's
  // last p characters, ends the name at its first occurrence. With one leading character, that is
  // the line's last character.
  if (p > 0) {
    // p + 7 <= length, so length - p lies inside the line.
    const char closing = upper[upper.size() - p];
    const std::size_t cut = name.find(closing);
    if (cut != std::string::npos) name.erase(cut);
  }
  const std::size_t last = name.find_last_not_of(' ');
  name.erase(last == std::string::npos ? 0 : last + 1);
  return name;
}

std::map<std::string, std::vector<std::string>> Split(const std::vector<std::string>& lines,
                                                      std::map<std::string, std::vector<int>>* lineNumbers) {
  std::map<std::string, std::vector<std::string>> sections;
  std::vector<std::string>* current = nullptr;
  std::vector<int>* numbers = nullptr;
  // Lines before the first header belong to no section and are dropped. A source named twice gets
  // one section, with its lines in file order.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsHeader(lines[i])) {
      const std::string source = SourceName(lines[i]);
      current = &sections[source];
      if (lineNumbers) numbers = &(*lineNumbers)[source];
      // The line after a header is data whatever it holds.
      if (++i == lines.size()) break;
    }
    if (current) current->push_back(lines[i]);
    // Line numbers are 1-based and run parallel to the section's lines.
    if (numbers) numbers->push_back(static_cast<int>(i) + 1);
  }
  return sections;
}

bool ParseObservedFile(const std::string& path, CObsContainer& observed, CStructure* network, std::string* error,
                       int* unmatchedLines, std::string* firstUnmatched) {
  // Built on a copy so that a bad section leaves the loaded sets as they were.
  CObsContainer updated = observed;
  try {
    const std::vector<std::string> lines = textio::ReadLines(path);
    std::map<std::string, std::vector<int>> lineNumbers;
    const auto sections = Split(lines, &lineNumbers);
    ObsReadCounts counts;
    // Without headers the whole file is one set, keyed kUnsectionedPrefix plus the set count plus
    // one: with two sets loaded, the suffix is 3.
    if (sections.empty()) {
      CObsSet set;
      set.Parse(lines, &counts);
      set.fileName = path;
      const std::string key = kUnsectionedPrefix + std::to_string(updated.sets.size() + 1);
      updated.AddReachNames(set);
      updated[key] = set;
    } else {
      for (const auto& [source, sectionLines] : sections) {
        CObsSet set(source);
        ObsReadCounts sectionCounts;
        set.Parse(sectionLines, lineNumbers[source], &sectionCounts);
        counts += sectionCounts;
        updated[source] = set;
        updated.AddReachNames(set);
      }
      updated.structure = network;
      updated.AssignColours();
    }
    // When no section holds an observation the load fails and observed stays untouched.
    if (counts.observations == 0) {
      if (error) *error = textio::FileError(path, 0, CObsSet::kNoObservation).what();
      return false;
    }
    if (unmatchedLines) *unmatchedLines = counts.unmatchedLines;
    if (firstUnmatched && counts.firstUnmatchedLine > 0)
      *firstUnmatched =
          "line " + std::to_string(counts.firstUnmatchedLine) + ": " + textio::Quote(counts.firstUnmatchedText);
  } catch (const ObsException& e) {
    if (error) *error = e.Describe(path);
    return false;
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(path);
    return false;
  }
  observed = std::move(updated);
  return true;
}

}  // namespace obssource
