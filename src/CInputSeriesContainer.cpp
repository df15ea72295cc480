#include "CInputSeriesContainer.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "CParSet.h"
#include "CReachPar.h"
#include "TextFile.h"

namespace {

// A non-negative count from line `index` (0-based) of the file.
int ReadCount(const std::string& path, const std::vector<std::string>& lines, std::size_t index, const char* what) {
  const int lineNumber = static_cast<int>(index) + 1;
  if (index >= lines.size()) throw textio::FileError(path, lineNumber, "unexpected end of file");
  int value = 0;
  if (!CInputSeriesContainer::ParseInt(lines[index], value))
    throw textio::FileError(path, lineNumber, std::string(what) + " is not a number");
  if (value < 0) throw textio::FileError(path, lineNumber, std::string(what) + " is negative");
  return value;
}

}  // namespace

bool CInputSeriesContainer::ParseInt(const std::string& text, int& target) {
  std::istringstream in(text);
  textio::Classic(in);
  int value = 0;
  if (!(in >> value)) return false;
  target = value;
  return true;
}

bool CInputSeriesContainer::Load(const std::string& fileName, const CParSet& parSet, std::string* error) {
  try {
    const std::vector<std::string> lines = textio::ReadLines(fileName);
    const int days = ReadCount(fileName, lines, 0, "number of days per block");
    const int blocks = ReadCount(fileName, lines, 1, "number of blocks");
    // The block's own rows bound what is read; a run longer than the block
    // gets a shorter series, which the run refuses.
    const int rows = std::min(days, std::max(parSet.timeSteps, 0));
    // Every block spans its name line and all `days` data lines, however many rows are kept. For
    // example, days 3 and blocks 2 put the name lines at indexes 2 and 6, and the file needs 10
    // lines.
    const std::uint64_t blockLines = static_cast<std::uint64_t>(days) + 1;

    std::map<std::string, CInputSeries> fresh;
    for (int n = 0; n < blocks; ++n) {
      // This is computed in 64 bits so that a large block count times the block length cannot wrap
      // before the size check.
      const std::uint64_t header = blockLines * static_cast<std::uint64_t>(n) + 2;
      const std::uint64_t end = header + blockLines;  // one past the block's last line
      if (end > lines.size())
        throw textio::FileError(fileName, static_cast<int>(lines.size()) + 1,
                                "unexpected end of file in block " + std::to_string(n + 1) + " of " +
                                    std::to_string(blocks) + " (" + std::to_string(days) + " data lines per block)");

      CInputSeries block(rows, kInputColumnCount, 1, "");
      CInputSeries::BlockError blockError;
      // blockError.row indexes lines, so adding 1 turns it into the file's line number.
      if (!block.ParseBlock(lines, static_cast<std::size_t>(header) + 1, &blockError))
        throw textio::FileError(fileName, static_cast<int>(blockError.row) + 1, blockError.reason);
      block.name = std::string(textio::Trim(lines[header]));
      block.fileName = fileName;

      // ParseBlock sets this flag when the first data line had no radiation value.
      if (block.radiationEstimated) {
        auto reach = parSet.reachPars.find(block.name);
        if (reach == parSet.reachPars.end()) {
          // A station: no latitude of its own, so each reach it drives gets
          // the estimate at its own when the model runs.
          block.radiationByReach = true;
        } else {
          const CParContainer& p = reach->second.parameters;
          block.EstimateSolarRadiation(p.GetValue(CReachPar::Param::Latitude),
                                       p.GetValue(CReachPar::Param::Longitude), parSet.startDate);
        }
      }
      // Names that are already stored are skipped. emplace also keeps the first of two same-named
      // blocks within this file.
      if (series.count(block.name) == 0) fresh.emplace(block.name, std::move(block));
    }

    // This point is reached only when every block parsed, so a failing file leaves series,
    // blockCount and daysPerBlock as they were.
    series.merge(fresh);
    blockCount = blocks;
    daysPerBlock = days;
    return true;
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(fileName);
    return false;
  }
}

CInputSeries* CInputSeriesContainer::Get(const std::string& name) {
  auto it = series.find(name);
  return it == series.end() ? nullptr : &it->second;
}

const CInputSeries* CInputSeriesContainer::Get(const std::string& name) const {
  auto it = series.find(name);
  return it == series.end() ? nullptr : &it->second;
}

CInputSeries* CInputSeriesContainer::GetByIndex(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= series.size()) return nullptr;
  // std::next walks the map one step at a time, so visiting every index this way costs quadratic
  // time.
  return &std::next(series.begin(), i)->second;
}

const CInputSeries* CInputSeriesContainer::GetByIndex(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= series.size()) return nullptr;
  return &std::next(series.begin(), i)->second;
}
