/*
 * Reads an observation file into items and merges them. ReadItems walks the lines once. Each line
 * holding the reach keyword starts a block, the line after it names the variable, and the lines up
 * to the next header are data; CreateItemAt and ReadLines turn each block into one item while the
 * lines that give no observation are counted. Load and Parse read into a separate set and then
 * hand it to Adopt, so a read that throws leaves this set unchanged. Copies are deep, since items
 * are held through unique pointers.
 */
#include "CObsSet.h"

#include <cctype>
#include <map>
#include <new>
#include <utility>

#include "ObsException.h"
#include "ObsVariables.h"
#include "TextFile.h"

namespace {

// Only a to z are upper-cased, so the keyword search ignores the case of ASCII letters alone and
// the string keeps its length.
std::string UpperCase(const std::string& line) {
  std::string upper(line);
  for (char& c : upper) c = ToUpperChar(c);
  return upper;
}

// A header is any line holding the reach keyword anywhere, in any letter case.
bool IsHeader(const std::string& line) { return UpperCase(line).find(obs::kReachKeyword) != std::string::npos; }

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

char ToUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

CObsSet::CObsSet() = default;

CObsSet::CObsSet(const std::string& name) : name(name) {}

CObsSet::CObsSet(const CObsSet& other) { Assign(other); }

CObsSet& CObsSet::operator=(const CObsSet& other) {
  if (this != &other) Assign(other);
  return *this;
}

CObsSet::~CObsSet() = default;

// Items are cleared before the copy, and operator= skips self-assignment.
void CObsSet::Assign(const CObsSet& other) {
  items.clear();
  fileName = other.fileName;
  name = other.name;
  red = other.red;
  green = other.green;
  blue = other.blue;
  AppendItems(other);
  reachNames = other.reachNames;
}

bool CObsSet::Load(const std::string& path, std::string* error, ObsReadCounts* counts) {
  try {
    const std::vector<std::string> lines = textio::ReadLines(path);
    ObsReadCounts read;
    CObsSet fresh = ReadItems(lines, nullptr, read);
    // A file that yields no observation throws here, so it is never adopted and Load returns
    // false.
    if (read.observations == 0) throw textio::FileError(path, 0, kNoObservation);
    Adopt(std::move(fresh));
    fileName = path;
    if (counts) *counts = read;
    return true;
  } catch (const ObsException& e) {
    if (error) *error = e.Describe(path);
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(path);
  }
  return false;
}

bool CObsSet::Parse(const std::vector<std::string>& lines, ObsReadCounts* counts) {
  // An empty number list makes each line be reported by its index plus one.
  return Parse(lines, {}, counts);  // no numbers: each line by its place
}

bool CObsSet::Parse(const std::vector<std::string>& lines, const std::vector<int>& lineNumbers,
                    ObsReadCounts* counts) {
  ObsReadCounts read;
  Adopt(ReadItems(lines, &lineNumbers, read));
  if (counts) *counts = read;
  return true;
}

CObsSet CObsSet::ReadItems(const std::vector<std::string>& lines, const std::vector<int>* lineNumbers,
                           ObsReadCounts& counts) {
  CObsSet fresh;
  const auto unmatched = [&](std::size_t index) {
    const bool numbered = lineNumbers && index < lineNumbers->size();
    counts.Unmatched(numbered ? (*lineNumbers)[index] : static_cast<int>(index) + 1, lines[index]);
  };
  // One pass to find the headers instead of a search per header.
  bool headerSeen = false;
  for (std::size_t h = 0; h < lines.size(); ++h) {
    if (!IsHeader(lines[h])) {
      // Observations before the first header belong to no block: a header
      // whose keyword was damaged. They are skipped, and counted as such.
      if (!headerSeen && CObsItem::HoldsDate(lines[h])) unmatched(h);
      continue;
    }
    headerSeen = true;
    std::size_t first = 0;
    // This is taken before CreateItemAt inserts the name, so the erase below removes an empty name
    // only when this header added it.
    const bool named = fresh.reachNames.count(ReachNameOfHeader(lines[h])) > 0;
    std::unique_ptr<CObsItem> item = fresh.CreateItemAt(lines, h, first);
    if (item->reachName.empty()) {
      // A header that names no reach: its block can match nothing, so its
      // data lines are skipped, and counted as such.
      if (!named) fresh.reachNames.erase(item->reachName);
      // Every non-blank line of the block counts as unmatched, and the bound on lines.size() stops
      // at the end of the file.
      for (std::size_t i = first; i < first + static_cast<std::size_t>(item->count) && i < lines.size(); ++i)
        if (!textio::Trim(lines[i]).empty()) unmatched(i);
      continue;
    }
    std::size_t firstSkipped = 0;
    // Only the first skipped line is reported with its text; the rest only raise the count. For
    // example, three skipped lines give one Unmatched call and add two more.
    if (const int skipped = item->ReadLines(lines, first, lineNumbers, &firstSkipped); skipped > 0) {
      unmatched(firstSkipped);
      counts.unmatchedLines += skipped - 1;
    }
    counts.observations += item->GetCount();
    fresh.items.push_back(std::move(item));
  }
  return fresh;
}

void CObsSet::Adopt(CObsSet&& fresh) {
  // Room first, so that nothing below can fail half way.
  items.reserve(items.size() + fresh.items.size());
  for (auto& item : fresh.items) items.push_back(std::move(item));
  reachNames = std::move(fresh.reachNames);
}

int CObsSet::CountReachHeaders(const std::vector<std::string>& lines) const {
  int n = 0;
  for (const std::string& line : lines)
    if (IsHeader(line)) ++n;
  return n;
}

std::unique_ptr<CObsItem> CObsSet::CreateItem(const std::vector<std::string>& lines, int k, std::size_t& first) {
  int seen = 0;
  for (std::size_t h = 0; h < lines.size(); ++h)
    if (IsHeader(lines[h]) && ++seen == k) return CreateItemAt(lines, h, first);
  return nullptr;
}

std::unique_ptr<CObsItem> CObsSet::CreateItemAt(const std::vector<std::string>& lines, std::size_t header,
                                                std::size_t& first) {
  std::string reach = ReachNameOfHeader(lines[header]);
  // A header on the last line has no variable line and gets the unknown code; first then lies past
  // the end, so the count is zero.
  int code = header + 1 < lines.size() ? VariableOfKeyword(lines[header + 1]) : obs::kUnknownVariable;
  first = header + 2;
  int count = 0;
  // Blank lines are counted too; ReadLines adds no observation for them.
  for (std::size_t i = first; i < lines.size() && !IsHeader(lines[i]); ++i) ++count;
  reachNames.insert(reach);
  return std::make_unique<CObsItem>(count, reach, code);
}

std::string CObsSet::ReachNameOfHeader(const std::string& line) {
  std::size_t p = UpperCase(line).find(obs::kReachKeyword);
  if (p == std::string::npos) return {};
  // The keyword and the one character after it (a blank or a colon).
  std::size_t start = p + std::char_traits<char>::length(obs::kReachKeyword) + 1;
  if (start >= line.size()) return {};
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return line.substr(start, end - start);
}

int CObsSet::VariableOfKeyword(const std::string& line) {
  std::string upper = UpperCase(line);
  // The first table entry found anywhere in the line wins, so table order decides when a line
  // holds several keywords.
  for (const obs::VariableKeyword& v : obs::kVariableKeywords)
    if (upper.find(v.keyword) != std::string::npos) return v.code;
  return obs::kUnknownVariable;
}

void CObsSet::AppendItems(const CObsSet& other) {
  // Copy first: the other set may be this one.
  std::vector<std::unique_ptr<CObsItem>> copies;
  copies.reserve(other.items.size());
  for (const auto& item : other.items) copies.push_back(std::make_unique<CObsItem>(*item));
  for (auto& copy : copies) items.push_back(std::move(copy));
}

// Distinct types are returned in the order they are first seen.
std::vector<int> CObsSet::GetTypes() const {
  std::vector<int> types;
  for (const auto& item : items) {
    int t = item->GetType();
    bool seen = false;
    for (int known : types) seen = seen || known == t;
    if (!seen) types.push_back(t);
  }
  return types;
}

// The first item in stored order wins.
CObsItem* CObsSet::Find(int type, const std::string& reachName) const {
  for (const auto& item : items)
    if (item->GetType() == type && item->reachName == reachName) return item.get();
  return nullptr;
}

// Each item joins the one kept for its type and reach, and the first appearance fixes the order.
// Only one kept item can match each pair, so the last match found is the only one.
void CObsSet::MergeDuplicates() {
  std::vector<std::unique_ptr<CObsItem>> merged;
  for (const auto& item : items) {
    CObsItem* target = nullptr;
    for (const auto& m : merged)
      if (m->type == item->type && m->reachName == item->reachName) target = m.get();
    if (target)
      target->Append(*item);
    else
      merged.push_back(std::make_unique<CObsItem>(*item));
  }
  items = std::move(merged);
}

void CObsSet::MergeByTypeAndName() {
  std::vector<std::unique_ptr<CObsItem>> merged;
  // Types follow their first-seen order, and within a type the reaches follow byte order. For
  // example, reaches "b", "B" and "a" of one type come out as "B", "a", "b".
  for (int type : GetTypes()) {
    // std::string orders by unsigned bytes.
    std::map<std::string, std::unique_ptr<CObsItem>> byReach;
    for (const auto& item : items) {
      if (item->GetType() != type) continue;
      std::unique_ptr<CObsItem>& group = byReach[item->reachName];
      if (group)
        group->Append(*item);
      else
        group = std::make_unique<CObsItem>(*item);
    }
    for (auto& entry : byReach) merged.push_back(std::move(entry.second));
  }
  items = std::move(merged);
}

// Afterwards each type and reach pair has a single item whose dates ascend with no repeats.
void CObsSet::Normalise() {
  MergeDuplicates();
  for (const auto& item : items) item->AverageSameDate();
}

std::vector<std::string> CObsSet::GetReachNames() const { return {reachNames.begin(), reachNames.end()}; }

void CObsSet::SetColour(int r, int g, int b) {
  red = r;
  green = g;
  blue = b;
}

std::string CObsSet::GetColourString() const {
  // The string is "$02" followed by blue, green and red, each as at least two hex digits. For
  // example, red 255, green 0 and blue 16 give "$021000ff".
  return textio::Format("$02%02x%02x%02x", static_cast<unsigned>(blue), static_cast<unsigned>(green),
                        static_cast<unsigned>(red));
}
