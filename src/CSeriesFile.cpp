#include "CSeriesFile.h"

#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "TextFile.h"

namespace {

// Series names are trimmed of blanks and tabs only.
constexpr std::string_view kNameBlanks = " \t";

// A day's line that stopped at value `row`: a NaN, an infinity or a number
// beyond range there is named as a bad value, not counted as missing.
[[noreturn]] void FailValue(const textio::LineReader& reader, const std::string& text, int row, int valuesPerDay) {
  const std::vector<std::string_view> words = textio::Words(text);
  const std::size_t at = static_cast<std::size_t>(row);
  if (at < words.size() && textio::IsNonFiniteNumber(words[at]))
    reader.Fail("value " + std::to_string(row + 1) + " " + textio::Quote(words[at]) + " is not a finite number");
  reader.Fail("expected " + std::to_string(valuesPerDay) + " values, found " + std::to_string(row));
}

}  // namespace

CSeriesFile::CSeriesFile(int days_, int valuesPerDay_, bool marksLoaded)
    : days(days_), valuesPerDay(valuesPerDay_), marksLoaded_(marksLoaded) {}

const CBaseSeries* CSeriesFile::Find(const std::string& name) const {
  auto it = series.find(name);
  return it == series.end() ? nullptr : &it->second;
}

bool CSeriesFile::Load(const std::string& path, std::string* error) {
  try {
    if (days < 0 || valuesPerDay < 0) throw textio::FileError(path, 0, "negative table size");
    textio::LineReader reader(path);

    long count = 0;
    {
      std::istringstream first(reader.Require("number of series"));
      textio::Classic(first);
      if (!(first >> count)) reader.Fail("the number of series is not a number");
      if (count < 0) reader.Fail("the number of series is negative");
    }

    // Tables are made one by one as their lines are read, so a count larger
    // than the file only runs into its end.
    std::map<std::string, CBaseSeries> fresh;
    for (long n = 0; n < count; ++n) {
      const std::string key = std::string(textio::Trim(reader.Require("series name"), kNameBlanks));
      // The rows grow day by day with the lines the file holds, so a run
      // longer than the file ends at its end, not in a huge allocation.
      CBaseSeries table(valuesPerDay, 0, "");
      for (int d = 0; d < days; ++d) {
        const std::string text = reader.Require("day values");
        std::istringstream line(text);
        textio::Classic(line);
        for (int row = 0; row < valuesPerDay; ++row) {
          double value = 0.0;
          if (!(line >> value)) FailValue(reader, text, row, valuesPerDay);
          table.values[row].push_back(value);
        }
      }
      table.columnCount = static_cast<std::uint32_t>(days);
      table.loaded = marksLoaded_;
      fresh.insert_or_assign(key, std::move(table));
    }

    for (auto& [key, table] : fresh) series.insert_or_assign(key, std::move(table));
    fileName = path;
    return true;
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(path);
    return false;
  }
}
