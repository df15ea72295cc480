// The simple statistics window: every grid shows the reach's period
// statistics and percentiles as the run computed them, with a header over
// every value column and nothing written past the grid.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "app/Workspace.h"
#include "charts/ReachSelector.h"
#include "loads/stats.h"
#include "screenshots/support/ExampleCatchment.h"

namespace {

struct StatsFixture : testing::Test {
  Workspace ws;
  std::unique_ptr<TfrmStats> form;

  // The window only reads the results: the example run every test shares will do.
  void SetUp() override {
    const shots::ExampleCatchment& example = shots::ExampleCatchment::Shared();
    ws.parSet = std::make_unique<CParSet>(example.parameters);
    ws.SetStructure(std::make_shared<CStructure>(*example.network));
    ws.calibrationResults = example.results;
  }

  void Open() {
    form = std::make_unique<TfrmStats>(ws);
    form->show();
  }

  void Follow(const std::string& reachId) {
    for (const auto& stream : ws.systemStructure->streams)
      for (const auto& reach : stream.second.reaches)
        if (reach.id == reachId) form->UpdateReach(reach);
    ASSERT_EQ(form->selector->Reach().id, reachId);
  }

  static QString Cell(const QTableWidget& grid, int column, int row) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
  }
};

const CResultsSet::StatTable CResultsSet::*const kTables[] = {
    &CResultsSet::statMean,     &CResultsSet::statMinimum,  &CResultsSet::statMaximum,
    &CResultsSet::statMedian,   &CResultsSet::statRange,    &CResultsSet::statVariance,
    &CResultsSet::statStdDev,   &CResultsSet::statStdError, &CResultsSet::statPercentile};

TEST_F(StatsFixture, EveryGridShowsTheRunsStatisticsOfTheReach) {
  Open();
  ASSERT_EQ(form->grids.size(), 9u);
  const char* pages[] = {"Mean",     "Minimum",            "Maximum",        "Median",    "Range",
                         "Variance", "Standard deviation", "Standard error", "Percentile"};
  for (int g = 0; g < 9; ++g) EXPECT_EQ(form->PageControl1->tabText(g), pages[g]);

  const std::vector<int>& years = ws.calibrationResults->simulatedYears;
  ASSERT_FALSE(years.empty());
  for (const char* id : {"103", "201"}) {
    Follow(id);
    const CResultsSet& set = *ws.calibrationResults->sets.at(id);
    for (int g = 0; g < 9; ++g) {
      const QTableWidget& grid = *form->grids[g];
      const auto& table = set.*kTables[g];
      SCOPED_TRACE(std::string("reach ") + id + ", page " + pages[g]);
      // A header over every column shown.
      EXPECT_EQ(grid.columnCount(), 7);
      EXPECT_EQ(Cell(grid, 0, 0), "");
      const char* heads[] = {"Discharge", "Volume", "PDC", "DOC", "DIC", "Water temperature"};
      for (int c = 1; c < grid.columnCount(); ++c) EXPECT_EQ(Cell(grid, c, 0), heads[c - 1]);

      const int rows = g < 8 ? 13 + static_cast<int>(years.size()) : 13;
      EXPECT_EQ(grid.rowCount(), rows + 1);
      for (int k = 0; k < rows; ++k)
        for (int v = 0; v < 6; ++v) EXPECT_EQ(Cell(grid, v + 1, k + 1), TfrmStats::FormatStat(table[k][v]));
    }
  }
  const QTableWidget& mean = *form->grids[0];
  EXPECT_EQ(Cell(mean, 0, 1), "Whole Period");
  EXPECT_EQ(Cell(mean, 0, 2), "Jan");
  EXPECT_EQ(Cell(mean, 0, 13), "Dec");
  for (std::size_t y = 0; y < years.size(); ++y) EXPECT_EQ(Cell(mean, 0, 14 + static_cast<int>(y)), QString::number(years[y]));
  const QTableWidget& percentile = *form->grids[8];
  EXPECT_EQ(Cell(percentile, 0, 1), "0.99");
  EXPECT_EQ(Cell(percentile, 0, 7), "0.50");
  EXPECT_EQ(Cell(percentile, 0, 13), "0.01");
}

TEST_F(StatsFixture, StreamListIsShownAndTheSelectorMovesTheGrids) {
  Open();
  EXPECT_TRUE(form->selector->streamBox->isVisible());
  EXPECT_EQ(form->selector->streamBox->count(), 2);
  Follow("202");
  const auto& mean = ws.calibrationResults->sets.at("202")->statMean;
  EXPECT_EQ(Cell(*form->grids[0], 1, 1), TfrmStats::FormatStat(mean[0][0]));
  // Closed, the window ignores its reach controls until shown again.
  form->close();
  EXPECT_FALSE(form->shown);
}

// Tables shorter than the run (results read from an older file, a set cut
// short) leave their cells empty instead of reading past them.
TEST_F(StatsFixture, ShortTablesLeaveCellsEmpty) {
  auto group = std::make_shared<CResultsGroup>(static_cast<unsigned>(ws.parSet->timeSteps), ws.parSet->reachCount,
                                               *ws.parSet, ws.systemStructure,
                                               static_cast<unsigned>(ws.parSet->landscapeUnitCount));
  group->resultsAvailable = true;  // as a completed run leaves it
  CResultsSet& set = *group->sets.at("103");
  set.statMean.assign(2, std::vector<double>{1.5, 123456.7});
  set.statPercentile.clear();
  ws.calibrationResults = group;
  Open();
  Follow("103");
  const QTableWidget& mean = *form->grids[0];
  EXPECT_EQ(Cell(mean, 1, 1), "1.5000");
  EXPECT_EQ(Cell(mean, 2, 1), "1.2346E5");
  EXPECT_EQ(Cell(mean, 3, 1), "");
  EXPECT_EQ(Cell(mean, 1, 3), "");
  EXPECT_EQ(Cell(*form->grids[8], 1, 1), "");
  EXPECT_EQ(Cell(*form->grids[8], 0, 1), "0.99");

  // No results at all: labels only.
  ws.calibrationResults.reset();
  form->ShowCurrentReach();
  EXPECT_EQ(Cell(mean, 1, 1), "");
}

// The window has no title labels: its one line over the grids says "No
// results for Reach" and the id while the reach has none to show, and is
// empty while it has (the line is no title of the results).
TEST_F(StatsFixture, NoResultsLineOnlyWhileTheReachHasNoResults) {
  const std::shared_ptr<CResultsGroup> run = ws.calibrationResults;
  auto group = [&] {
    return std::make_shared<CResultsGroup>(static_cast<unsigned>(ws.parSet->timeSteps), ws.parSet->reachCount,
                                           *ws.parSet, ws.systemStructure,
                                           static_cast<unsigned>(ws.parSet->landscapeUnitCount));
  };
  const std::shared_ptr<CResultsGroup> stopped = group();  // as a run that did not complete leaves it
  const std::shared_ptr<CResultsGroup> withoutReach = group();
  withoutReach->resultsAvailable = true;
  withoutReach->sets.erase("202");
  const struct {
    const char* what;
    std::shared_ptr<CResultsGroup> results;
    const char* reach;
    const char* line;
  } cases[] = {
      {"results", run, "103", ""},
      {"results of another reach", run, "202", ""},
      {"a run that did not complete", stopped, "103", "No results for Reach 103"},
      {"no set for the reach", withoutReach, "202", "No results for Reach 202"},
      {"a set for the reach", withoutReach, "103", ""},
      {"no results at all", nullptr, "103", "No results for Reach 103"},
      {"results again", run, "101", ""},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ws.calibrationResults = c.results;
    Follow(c.reach);
    form->ShowCurrentReach();
    EXPECT_EQ(form->NoResultsLabel->text(), QString(c.line));
    EXPECT_TRUE(form->NoResultsLabel->isVisible());
    EXPECT_EQ(Cell(*form->grids[0], 1, 1).isEmpty(), *c.line != '\0');
  }
}

TEST(StatsFormat, FiveSignificantDigitsFourDecimals) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{12.34567, "12.3460"}, {0.5, "0.5000"}, {123456.7, "1.2346E5"}, {-3.25, "-3.2500"}, {0, "0.0000"}};
  for (const Case& c : cases) EXPECT_EQ(TfrmStats::FormatStat(c.value).toStdString(), c.text) << c.value;
}

}  // namespace

namespace {

TEST_F(StatsFixture, PercentileTabHidesBehindNoScrollArrows) {
  Open();
  QCoreApplication::processEvents();
  const QTabBar* tabs = form->PageControl1->tabBar();
  ASSERT_EQ(tabs->count(), 9);
  // Every tab, the last one ("Percentile") too, lies wholly inside the bar as it opens.
  for (int i = 0; i < tabs->count(); ++i) {
    SCOPED_TRACE(tabs->tabText(i).toStdString());
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabRect(i).right() << " > " << tabs->width();
  }
}

}  // namespace
