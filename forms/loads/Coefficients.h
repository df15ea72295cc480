// The fit coefficients of the last calibration for one reach: R², Nash-
// Sutcliffe, RMSE, relative error and pair count of flow, PDC, DOC and DIC.
// The values are the engine's; the source and daily-means buttons only ask
// the engine to recompute them.
#pragma once

#include <QString>

#include <string>

#include "app/UpdatingForm.h"
#include "app/WindowTag.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class ReachSelector;

class TfrmCoefficients : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TfrmCoefficients(Workspace& workspace, QWidget* parent = nullptr);

  void UpdateReach(const CReach& reach) override;
  // The buttons show the choice of the fit shown, which a redraw does not
  // recompute: the main window's after a run or a load, else the last click's.
  void Redraw() override;

  // The grid redrawn for the selected reach.
  void ShowCoefficients();
  // Stream title and the list of observation sources.
  void FillReachList();
  // Source and means buttons: the chosen source, then the engine recomputes.
  void rbCombinedClick(int tag);
  void rbObsMeansClick(int tag);
  void cbSourcesChange();

  // "N/A" for a value not computed; else 8 significant digits, 3 decimals.
  static QString FormatStatistic(double value);
  // "N/A" for a value not computed; else the whole number.
  static QString FormatCount(double value);

  QLabel* MassTitle1;
  QLabel* MassTitle2;
  QTableWidget* sgCoeff;
  QLabel* Label1;
  QGroupBox* gbMeans;
  QRadioButton* rbObsMeans;
  QRadioButton* rbObsAll;
  QGroupBox* gbSource;
  QRadioButton* rbCombined;
  QRadioButton* rbSingle;
  QComboBox* cbSources;
  QPushButton* btnOK;
  ReachSelector* selector;

  int sourceIndex = -1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The network of the results shown (the loaded one without results).
  void TakeNetwork();
  // Source groups, network, reach list and grid from the workspace as it is.
  void ShowCurrent();
  std::string shownStream_;
};
