/*
 * Builds and tidies the dated observations of one item, kept as two parallel lists of dates and
 * values. ReadLines fills both lists from a block's data lines, SortByDate reorders them together
 * by day number, and AverageSameDate sorts and then collapses equal dates into their mean. Append
 * joins another item's lists onto these. Append, ReadLines and AverageSameDate reset count from
 * the values list; the constructor and SetCount size the lists from a count.
 */
#include "CObsItem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

#include "ObsException.h"
#include "TextFile.h"

namespace {
// Scan reports how many fields it filled, so three means a date without a value and four means a
// full data line.
constexpr const char* kDataLineFormat = "%d/%d/%d %lf";
constexpr int kDateFields = 3;
constexpr int kDataFields = 4;
}  // namespace

CObsItem::CObsItem(int count, const std::string& reachName, int type)
    : count(std::max(count, 0)), reachName(reachName), type(static_cast<std::int8_t>(type)) {
  // A negative count has already been clamped to zero; SetCount sizes only the dates, so the
  // values are sized on the next line.
  SetCount(this->count);
  values.assign(static_cast<std::size_t>(this->count), 0.0);
}

void CObsItem::SetCount(int n) { dates.resize(static_cast<std::size_t>(std::max(n, 0))); }

void CObsItem::Append(const CObsItem& other) {
  dates.insert(dates.end(), other.dates.begin(), other.dates.end());
  values.insert(values.end(), other.values.begin(), other.values.end());
  count = static_cast<int>(values.size());
}

void CObsItem::SortByDate() {
  // Both lists are rebuilt at the shorter length, so when the lengths differ the swap drops the
  // longer list's tail.
  std::size_t n = std::min(dates.size(), values.size());
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The stable sort keeps observations with equal day numbers in the order they were read, and
  // AverageSameDate keeps the first of them as the date of each run.
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return dates[a].julianDay < dates[b].julianDay; });
  // Element assignment, not copy construction: the date copy constructor
  // would cut a day number to whole seconds.
  std::vector<dateCl::Date> sortedDates(n);
  std::vector<double> sortedValues(n);
  for (std::size_t k = 0; k < n; ++k) {
    sortedDates[k] = dates[order[k]];
    sortedValues[k] = values[order[k]];
  }
  dates.swap(sortedDates);
  values.swap(sortedValues);
}

void CObsItem::AverageSameDate() {
  if (values.empty() || dates.empty()) return;
  SortByDate();
  std::size_t n = std::min(dates.size(), values.size());
  std::size_t out = 0;
  for (std::size_t start = 0; start < n;) {
    std::size_t end = start;
    double sum = 0.0;
    while (end < n && dates[end].julianDay == dates[start].julianDay) sum += values[end++];
    // Out never passes start, so writing in place never overwrites an entry that has not been read
    // yet.
    dates[out] = dates[start];
    values[out] = sum / static_cast<double>(end - start);
    ++out;
    start = end;
  }
  dates.resize(out);
  values.resize(out);
  count = static_cast<int>(out);
}

bool CObsItem::HoldsDate(const std::string& line) {
  int day = 0, month = 0, year = 0;
  double value = 0.0;
  return textio::Scan(line.c_str(), kDataLineFormat, &day, &month, &year, &value) >= kDateFields;
}

int CObsItem::ReadLines(const std::vector<std::string>& lines, std::size_t first, const std::vector<int>* lineNumbers,
                        std::size_t* firstSkipped) {
  std::vector<dateCl::Date> readDates;
  std::vector<double> readValues;
  int unmatched = 0;
  // Count here is the block's line count from the header scan; it is replaced by the number of
  // observations at the end.
  for (int i = 0; i < count; ++i) {
    std::size_t index = first + static_cast<std::size_t>(i);
    if (index >= lines.size()) break;
    const std::string& line = lines[index];
    const int fileLine =
        lineNumbers && index < lineNumbers->size() ? (*lineNumbers)[index] : static_cast<int>(index) + 1;
    int day = 0, month = 0, year = 0;
    double value = 0.0;
    const int fields = textio::Scan(line.c_str(), kDataLineFormat, &day, &month, &year, &value);
    // A non-blank line with a date but no value counts as unmatched, and only the first such line
    // sets *firstSkipped.
    if (fields < kDataFields && !textio::Trim(line).empty() && unmatched++ == 0 && firstSkipped)
      *firstSkipped = index;
    if (fields < kDateFields) continue;  // not a data line: no observation
    // A date is present: it must be a calendar date, value or not.
    try {
      // The date is built even when the value is missing, so a line that is only a bad date still
      // throws.
      dateCl::Date date(month, day, year, 0, 0, 0);
      if (fields < kDataFields) continue;
      readDates.push_back(date);
    } catch (const std::exception&) {
      throw ObsException(i + 1, type, reachName, fileLine, ObsException::kNoCalendarDate);
    }
    // sscanf reads "nan", "inf" and overflows as values no fit can use.
    if (!std::isfinite(value)) throw ObsException(i + 1, type, reachName, fileLine, ObsException::kNotFinite);
    readValues.push_back(value);
  }
  // The lists are replaced only after the whole block has been read, so a throw leaves the item's
  // earlier observations in place.
  dates = std::move(readDates);
  values = std::move(readValues);
  count = static_cast<int>(values.size());
  return unmatched;
}
