// One observation set: the items read from one observed-data file or from
// one source section of a file, with a display name and colour.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CObsItem.h"

// Upper-cases a to z only, as the C run time does in the C locale.
char ToUpperChar(char c);

// What a read of observed data found, for the caller to report.
struct ObsReadCounts {
  int observations = 0;
  // Data lines that gave no observation (no date, or no value after it);
  // blank lines are not counted.
  int unmatchedLines = 0;
  // The first of them in the file: its line (from 1; 0 when there is none)
  // and its text.
  int firstUnmatchedLine = 0;
  std::string firstUnmatchedText;

  // Counts an unmatched line; the earliest in the file is kept.
  void Unmatched(int line, const std::string& text) {
    ++unmatchedLines;
    KeepFirst(line, text);
  }

  ObsReadCounts& operator+=(const ObsReadCounts& other) {
    observations += other.observations;
    unmatchedLines += other.unmatchedLines;
    if (other.firstUnmatchedLine > 0) KeepFirst(other.firstUnmatchedLine, other.firstUnmatchedText);
    return *this;
  }

 private:
  void KeepFirst(int line, const std::string& text) {
    if (firstUnmatchedLine != 0 && firstUnmatchedLine <= line) return;
    firstUnmatchedLine = line;
    firstUnmatchedText = text;
  }
};

class CObsSet {
 public:
  static constexpr const char* kDefaultName = "Observed";
  // Why a file from which no observation can be read is refused.
  static constexpr const char* kNoObservation =
      "no observation can be read from the file: a block is a line naming the REACH, a line naming the "
      "variable, then lines of day/month/year and a value";

  CObsSet();
  explicit CObsSet(const std::string& name);
  CObsSet(const CObsSet& other);
  CObsSet& operator=(const CObsSet& other);
  CObsSet(CObsSet&& other) noexcept = default;
  CObsSet& operator=(CObsSet&& other) noexcept = default;
  ~CObsSet();

  // Replaces everything by copies of the other set's fields and items.
  void Assign(const CObsSet& other);

  // Reads a whole observed-data file and appends its items. False, with
  // "<path>, line N: reason" in *error, when the file cannot be read, a line
  // holds a date that cannot be a calendar date or a value that is not a
  // finite number, or no observation at all can be read from it; the set is
  // then unchanged. *counts, when given, receives what was read.
  bool Load(const std::string& fileName, std::string* error = nullptr, ObsReadCounts* counts = nullptr);
  // Appends one item per header line of the lines and puts their reach names
  // in place of reachNames; lines before the first header are skipped.
  // Throws ObsException, naming the line as lineNumbers gives it (its
  // position in `lines` from 1 without them), and leaves the set unchanged.
  bool Parse(const std::vector<std::string>& lines, ObsReadCounts* counts = nullptr);
  bool Parse(const std::vector<std::string>& lines, const std::vector<int>& lineNumbers,
             ObsReadCounts* counts = nullptr);

  int CountReachHeaders(const std::vector<std::string>& lines) const;
  // The item of the k-th header (k from 1), sized for its data lines, with
  // its reach name and code; adds the reach name to reachNames and sets
  // first to the index of the block's first data line. Null when there is
  // no k-th header.
  std::unique_ptr<CObsItem> CreateItem(const std::vector<std::string>& lines, int k, std::size_t& first);
  static std::string ReachNameOfHeader(const std::string& line);
  static int VariableOfKeyword(const std::string& line);

  // Appends copies of the other set's items.
  void AppendItems(const CObsSet& other);
  // Distinct variable codes in order of first appearance.
  std::vector<int> GetTypes() const;
  // First item with this code and exactly this reach name; null if none.
  CObsItem* Find(int type, const std::string& reachName) const;

  // One item per (code, reach) in order of first appearance.
  void MergeDuplicates();
  // One item per (code, reach), by code in order of first appearance, then
  // by reach name.
  void MergeByTypeAndName();
  // MergeDuplicates, then one observation per date holding the mean.
  void Normalise();

  std::vector<std::string> GetReachNames() const;
  void SetColour(int red, int green, int blue);
  // "$02" then blue, green, red as two lower-case hex digits each.
  std::string GetColourString() const;

  std::vector<std::unique_ptr<CObsItem>> items;  // in reading order; owned
  std::string fileName;  // file read by Load; empty for a source section
  std::string name = kDefaultName;
  int red = 255;
  int green = 0;
  int blue = 0;
  std::set<std::string> reachNames;

 private:
  // The items of the lines, read into a fresh set.
  static CObsSet ReadItems(const std::vector<std::string>& lines, const std::vector<int>* lineNumbers,
                           ObsReadCounts& counts);
  // Takes over the items and reach names of a fresh set.
  void Adopt(CObsSet&& fresh);
  std::unique_ptr<CObsItem> CreateItemAt(const std::vector<std::string>& lines, std::size_t header,
                                         std::size_t& first);
};
