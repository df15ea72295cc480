/*
 * Tests loading of day-by-day input series files through the CSeriesFile kinds. Each file holds a
 * series count, and then for each series a name line and one line of values per day. Load stores
 * each series under its trimmed name as a table with one row per value index and one column per
 * day. A later series with the same name, from the same file or another, replaces the earlier one.
 * A failed load names the file and line and leaves the stored series and fileName unchanged. Each
 * fixture exists with LF and with CR LF line endings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAbsSeries.h"
#include "CDepSeries.h"
#include "CEffSeries.h"
#include "CFertSeries.h"
#include "TextFile.h"
#include "support/TempDir.h"

namespace {

// Every fixture file holds three days per series.
constexpr int kDays = 3;

// Copies one row of a table; at() throws if the row index is out of range.
std::vector<double> Row(const CBaseSeries& t, int row) {
  const CBaseSeries::Row& r = t.values.at(row);
  return {r.begin(), r.end()};
}

}  // namespace

TEST(CSeriesFileTest, EffluentFileLfAndCrLf) {
  for (const char* file : {"series/effluent.ets", "series/effluent_crlf.ets"}) {
    SCOPED_TRACE(file);
    // Three days, four values per day.
    CEffSeries eff(kDays, 4);
    std::string error;
    ASSERT_TRUE(eff.Load(test::DataPath(file), &error)) << error;
    EXPECT_EQ(eff.fileName, test::DataPath(file));
    ASSERT_EQ(eff.series.size(), 2u);
    const CBaseSeries* r1 = eff.Find("R1");  // name line "  R1\t " trimmed
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->rowCount, 4u);
    EXPECT_EQ(r1->columnCount, 3u);
    EXPECT_TRUE(r1->loaded);
    // The name stays only in the map key; the table's own name field stays empty after loading.
    EXPECT_TRUE(r1->name.empty());
    EXPECT_EQ(Row(*r1, 0), (std::vector<double>{1.5, 1.6, 1.7}));
    EXPECT_EQ(Row(*r1, 1), (std::vector<double>{2.5, 2.6, 2.7}));  // a fifth number is ignored
    const CBaseSeries* r2 = eff.Find("R2");
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(Row(*r2, 3), (std::vector<double>{40, 41, 42}));
    EXPECT_EQ(eff.Find("R3"), nullptr);
    EXPECT_EQ(eff.series.size(), 2u);
  }
}

// Every kind, from its LF and its CR LF fixture.
TEST(CSeriesFileTest, EveryKindReadsItsFixture) {
  // Each case stores its kind as a CSeriesFile value, and it is copied again for each file so the
  // LF and CR LF loads both start empty.
  struct Case {
    const char* file;  // without the _crlf suffix
    CSeriesFile series;
    const char* key;
    bool loaded;
    int row;
    std::vector<double> values;  // of that row, day by day
  } cases[] = {
      {"series/abstraction.abs", CAbsSeries(kDays), "R1", false, 0, {0.25, 0.5, 0.75}},
      {"series/aquatic.api", CAbsSeries(kDays), "R2", false, 0, {3.5, 4.5, 5.5}},
      {"series/deposition.dts", CDepSeries(kDays, 4), "R1", true, 1, {0.2, 0.4, 0.6}},
      {"series/fertiliser.ofd", CFertSeries(kDays, 6), "R4", true, 5, {6, 12, 18}},
      {"series/terrestrial.tpi", CFertSeries(kDays, 6), "R4", true, 5, {0.25, 0.25, 0.75}},
  };
  for (auto& c : cases) {
    std::string lf = c.file;
    // Inserts _crlf before the extension: "series/abstraction.abs" becomes
    // "series/abstraction_crlf.abs".
    std::string crlf = lf.substr(0, lf.rfind('.')) + "_crlf" + lf.substr(lf.rfind('.'));
    for (const std::string& file : {lf, crlf}) {
      SCOPED_TRACE(file);
      CSeriesFile series = c.series;
      std::string error;
      ASSERT_TRUE(series.Load(test::DataPath(file), &error)) << error;
      ASSERT_EQ(series.series.size(), 1u);
      const CBaseSeries* table = series.Find(c.key);
      ASSERT_NE(table, nullptr);
      // Each table has one row per value in a day, taken from valuesPerDay.
      EXPECT_EQ(table->rowCount, static_cast<std::uint32_t>(series.valuesPerDay));
      EXPECT_EQ(table->columnCount, static_cast<std::uint32_t>(kDays));
      EXPECT_EQ(table->loaded, c.loaded);
      EXPECT_EQ(Row(*table, c.row), c.values);
    }
  }
}

TEST(CSeriesFileTest, FertiliserRowsAreLandscapeUnits) {
  CFertSeries fert(kDays, 6);
  ASSERT_TRUE(fert.Load(test::DataPath("series/fertiliser.ofd")));
  const CBaseSeries* r4 = fert.Find("R4");
  ASSERT_NE(r4, nullptr);
  for (int unit = 0; unit < 6; ++unit)
    EXPECT_EQ(Row(*r4, unit), (std::vector<double>{1.0 + unit, 7.0 + unit, 13.0 + unit}));
}

TEST(CSeriesFileTest, SetSizeSetsTheDimensionsOfTheNextLoad) {
  CDepSeries dep(1, 1);
  // The kind is built as 1 by 1 and then resized to three days and four values before it loads.
  dep.SetSize(kDays, 4);
  ASSERT_TRUE(dep.Load(test::DataPath("series/deposition.dts")));
  EXPECT_EQ(dep.Find("R1")->rowCount, 4u);
  EXPECT_EQ(dep.Find("R1")->columnCount, 3u);
}

// Abstraction names used to be kept untrimmed, so a blank after the reach id
// hid the series from the run.
TEST(CSeriesFileTest, NamesAreTrimmedInEveryKind) {
  test::TempDir dir;
  // Two one-value series: "  R1\t " trims to "R1" with value 1, and a name line of blanks trims to
  // the empty name with value 2.
  std::string path = dir.Write("names.abs", "2\n  R1\t \n1\n   \n2\n");
  CAbsSeries abs(1);
  ASSERT_TRUE(abs.Load(path));
  ASSERT_NE(abs.Find("R1"), nullptr);
  ASSERT_NE(abs.Find(""), nullptr);
  EXPECT_EQ(abs.Find("R1")->values[0][0], 1.0);
  EXPECT_EQ(abs.Find("r1"), nullptr);  // case matters
}

TEST(CSeriesFileTest, LaterSeriesOfANameReplacesEarlier) {
  test::TempDir dir;
  // The first file names R1 twice, so its second block (2) wins. The second file replaces R1 with
  // 3 and adds R2, which leaves two series.
  std::string first = dir.Write("a.ets", "2\nR1\n1 1 1 1\nR1\n2 2 2 2\n");
  std::string second = dir.Write("b.ets", "2\nR1\n3 3 3 3\nR2\n4 4 4 4\n");
  CEffSeries eff(1, 4);
  ASSERT_TRUE(eff.Load(first));
  EXPECT_EQ(eff.Find("R1")->values[0][0], 2.0);
  ASSERT_TRUE(eff.Load(second));  // a second file adds and replaces
  EXPECT_EQ(eff.series.size(), 2u);
  EXPECT_EQ(eff.Find("R1")->values[0][0], 3.0);
  EXPECT_EQ(eff.fileName, second);
}

TEST(CSeriesFileTest, ZeroSeriesIsAnEmptyLoad) {
  test::TempDir dir;
  CFertSeries fert(5, 6);
  EXPECT_TRUE(fert.Load(dir.Write("none.tpi", "0\n")));
  EXPECT_TRUE(fert.series.empty());
}

TEST(CSeriesFileTest, WrittenTablesReadBackExactly) {
  test::TempDir dir;
  const std::vector<std::string> names = {"R1", "R10", "Upper reach"};
  // Values are printed with %.17g, enough digits that parsing must give back the exact doubles.
  // The file uses CR LF and includes a name with a space.
  std::string bytes = textio::Format("%zu\r\n", names.size());
  for (std::size_t s = 0; s < names.size(); ++s) {
    bytes += names[s] + "\r\n";
    for (int d = 0; d < 4; ++d) {
      for (int j = 0; j < 4; ++j) bytes += textio::Format("%.17g ", (s + 1) * 1000.0 / 7 + d * 0.1 - j / 3.0);
      bytes += "\r\n";
    }
  }
  CDepSeries dep(4, 4);
  ASSERT_TRUE(dep.Load(dir.Write("round.dts", bytes)));
  ASSERT_EQ(dep.series.size(), names.size());
  for (std::size_t s = 0; s < names.size(); ++s)
    for (int d = 0; d < 4; ++d)
      for (int j = 0; j < 4; ++j) EXPECT_EQ(dep.Find(names[s])->values[j][d], (s + 1) * 1000.0 / 7 + d * 0.1 - j / 3.0);
}

// Short and malformed files used to load as zeros (or out of step) and report success.
TEST(CSeriesFileTest, BadFilesFailNamingTheLineAndChangeNothing) {
  test::TempDir dir;
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no such file
    const char* where;
  } cases[] = {
      {"missing.ets", nullptr, "missing.ets"},
      {"empty.ets", "", "line 1:"},
      {"words.ets", "two\nR1\n", "line 1:"},
      {"negative.ets", "-1\n", "line 1:"},
      {"huge.ets", "2000000000\nR9\n1 2 3 4\n1 2 3 4\n1 2 3 4\n", "line 6:"},
      {"shortblock.ets", "1\nR9\n1 2 3 4\n1 2 3 4\n", "line 5:"},
      {"fewvalues.ets", "1\nR9\n1 2 3 4\n1.5 2.5\n1 2 3 4\n", "line 4:"},
      {"letter.ets", "1\nR9\n1 2 3 4\n1 2 3 4\n3 a 4 5\n", "line 5: expected 4 values, found 1"},
      // A value the reader refuses is named, not counted as missing.
      {"nan.ets", "1\nR9\n1 2 3 4\n1 nan 3 4\n1 2 3 4\n", "line 4: value 2 \"nan\" is not a finite number"},
      {"infinity.ets", "1\nR9\n1 2 3 4\n1 2 3 4\n1 2 3 inf\n", "line 5: value 4 \"inf\" is not a finite number"},
      {"beyond.ets", "1\nR9\n1e999 2 3 4\n", "line 3: value 1 \"1e999\" is not a finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.bytes ? dir.Write(c.name, c.bytes) : dir.Path(c.name);
    CEffSeries eff(kDays, 4);
    // A good file is loaded first so the test can show that the bad load keeps its series and
    // fileName.
    ASSERT_TRUE(eff.Load(test::DataPath("series/effluent.ets")));
    const auto before = eff.series;
    std::string error;
    EXPECT_FALSE(eff.Load(path, &error));
    // The message must hold both the expected position and the file name.
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_EQ(eff.series.size(), before.size());
    EXPECT_EQ(eff.Find("R9"), nullptr);
    EXPECT_EQ(eff.Find("R1")->values, before.at("R1").values);
    EXPECT_EQ(eff.fileName, test::DataPath("series/effluent.ets"));
  }
}
