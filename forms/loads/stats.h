// The simple statistics window ("Simple statistics"): period statistics and
// percentiles of the last calibration's daily reach series, one grid per
// statistic, for the reach chosen. Computes nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "CResultsSet.h"
#include "app/UpdatingForm.h"
#include "app/WindowTag.h"

class QTabWidget;
class QTableWidget;
class QLabel;
class ReachSelector;

class TfrmStats : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TfrmStats(Workspace& workspace, QWidget* parent = nullptr);

  void UpdateReach(const CReach& reach) override;
  // Once shown: the network, the grids and their headers again.
  void Redraw() override;

  void FormShow();
  void ShowCurrentReach();

  // Statistics number format: 5 significant digits, 4 decimals.
  static QString FormatStat(double value);

  QTabWidget* PageControl1;
  // StringGrid1..StringGrid9: mean, minimum, maximum, median, range,
  // variance, standard deviation, standard error, percentile.
  std::vector<QTableWidget*> grids;
  QLabel* Label1;
  // The window has no title; this line says so when the reach has no
  // results to show (a stopped run, a reach the results do not hold).
  QLabel* NoResultsLabel;
  ReachSelector* selector;

  // One header per statistics variable, in the tables' column order.
  const QStringList columnNames{"Discharge", "Volume", "PDC", "DOC", "DIC", "Water temperature"};
  bool shown = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillStatGrid(const CResultsSet::StatTable* table, QTableWidget& grid);
  void FillPercentileGrid(const CResultsSet::StatTable* table, QTableWidget& grid);
  void SetColumnHeaders();
};
