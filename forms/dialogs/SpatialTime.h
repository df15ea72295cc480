// The spatial time-series dialog: assigns the reaches of the network to the
// loaded driving-data series. The lists show what a run would use, also for
// reaches driven by the series that bears their id. Every move is written at
// once into the chosen series' list of assigned reaches; OK only ends the show.
#pragma once

#include <QStringList>

#include "platform/PreparedDialog.h"

class CInputSeries;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class Workspace;

class TSpatialTimeForm : public platform::PreparedDialog {
  Q_OBJECT
 public:
  explicit TSpatialTimeForm(Workspace& workspace, QWidget* parent = nullptr);

  void FormShow() override;

  // The unassigned list made again: every reach of the parameter set that
  // the run would find no driving data for, in reach-id order.
  void FillUnassigned();

  void SpatialComboChange();
  void IncludeBtnClick();
  void IncAllBtnClick();
  void ExcludeBtnClick();
  void ExcAllBtnClick();

  // Whole-number ids ascending, then the ids that are not whole numbers by text.
  static void SortReachNames(QStringList& ids);
  static bool ReachIdLess(const QString& a, const QString& b);

  // The entries of a list box, top to bottom.
  static QStringList Entries(const QListWidget* list);

  QLabel* Label3;
  QComboBox* SpatialCombo;
  QLabel* SrcLabel;
  QListWidget* SrcList;
  QLabel* DstLabel;
  QListWidget* DstList;
  QToolButton* IncludeBtn;
  QToolButton* IncAllBtn;
  QToolButton* ExcludeBtn;
  QToolButton* ExAllBtn;
  QPushButton* OKBtn;

 private:
  // The series the right-hand list mirrors; null when none is loaded.
  CInputSeries* ChosenSeries() const;
  // The reaches a run takes from the series, as the right-hand list shows them.
  QStringList DrivenBy(const CInputSeries& series) const;
  // The selected entries sorted into the other list, or all of them added at
  // its end; then the source's entry at the first place moved from (the
  // first) is selected and the series takes the right-hand list.
  void MoveSelected(QListWidget* source, QListWidget* target);
  void MoveAll(QListWidget* source, QListWidget* target);
  void SetItem(QListWidget* list, int index);
  void SetButtons();
  void CopyList();

  Workspace& workspace_;
  // The chosen series by name, looked up at each use: a load may replace it.
  std::string chosen_;
};
