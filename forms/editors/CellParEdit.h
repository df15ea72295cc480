// The landscape-unit parameter editor ("Landscape unit Parameters"): the
// land-phase block of every landscape unit, one tab per unit, with a lock box
// that sends a change to every unit at once. It follows no reach.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "CCellPar.h"
#include "editors/ParEditCommon.h"

class Workspace;

class TCellParEditForm : public QWidget, private pareditor::ParEditHost {
  Q_OBJECT
 public:
  explicit TCellParEditForm(Workspace& workspace, QWidget* parent = nullptr);

  // The opener's calls, in this order.
  void LoadFromParSet() override;
  void ShowValues() override { core_->ShowValues(); }
  void DisableApply() { core_->DisableApply(); }

  // Selects the tab of a landscape unit as a click on it does; false when
  // the box changed last did not commit and the tab stayed.
  bool SelectUnit(int unit);
  int SelectedUnit() const { return shownUnit_; }

  pareditor::ParEditCore& Core() { return *core_; }

  std::vector<CCellPar> workingPars;  // by landscape unit
  QTabWidget* TabControl1;            // one (empty) page per unit; its tabs drawn in rows
  QLabel* ParEditLabel;
  QLabel* CellSubLabel;
  QCheckBox* LockCellParCheck;
  QTabWidget* PageControl1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<int> ShownBlock() const override;
  std::vector<int> CommitTargets() const override;
  double& Working(int block, int tag) override;
  double OldValue(int block, int tag) const override;
  QString LinePrefix(int block, int tag) const override;
  void WriteBack() override;

  void TabChanged(int index);
  void ShowLandscapeUnitName();
  void LockClicked();

  Workspace& workspace_;
  int shownUnit_ = 0;
  QLineEdit* lastChangedEdit_ = nullptr;
  pareditor::ParEditCore* core_ = nullptr;
};
