// The sub-catchment parameter editor: the hydrological and carbon values,
// deposition and land-use percentages of every reach's sub-catchment. The
// only editor that checks values: base flow index, area and the land-use
// total.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <map>
#include <string>
#include <vector>

#include "CSubPar.h"
#include "app/UpdatingForm.h"
#include "editors/ParEditCommon.h"

class TSubParEditForm : public TUpdatingForm, private pareditor::ParEditHost {
  Q_OBJECT
 public:
  static inline const QString kTotalMessage = QStringLiteral("Total land use percentage must equal 100");
  static constexpr int rowsPerColumn = 8;
  static constexpr int kFirstPercentTag = 10;

  explicit TSubParEditForm(Workspace& workspace, QWidget* parent = nullptr);

  void ShowValues() override { core_->ShowValues(); }
  // Takes the values of the workspace's set again (after a revert).
  void LoadFromParSet() override;
  void UpdateReach(const CReach& reach) override;
  // The focus left the land-use group: the shown sub-catchment's total is
  // checked; false (and the message shown) when it is not 100.
  bool SubLandGroupExit();

  pareditor::ParEditCore& Core() { return *core_; }
  pareditor::ReachChooser& Chooser() { return *chooser_; }

  std::map<std::string, CSubPar> workingPars;  // by reach id
  QCheckBox* LockSub;
  QTabWidget* PageControl1;
  QGroupBox* SubLandGroup;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<int> ShownBlock() const override;
  std::vector<int> CommitTargets() const override;
  double& Working(int block, int tag) override;
  double OldValue(int block, int tag) const override;
  QString LinePrefix(int block, int tag) const override;
  int Digits(int tag) const override { return tag < 8 ? 5 : 15; }
  std::optional<QString> Check(int tag, double value) const override;
  std::optional<QString> CheckBeforeWrite() override;
  void WriteBack() override;

  void BuildLandUseEdits();
  const CSubPar* StoredBlock(int block) const;

  std::vector<std::string> reachIds_;  // walk order
  int unitCount_ = 0;
  std::vector<QLabel*> unitLabels_;
  pareditor::ParEditCore* core_ = nullptr;
  pareditor::ReachChooser* chooser_ = nullptr;
};

// The land-use percentages add up to 100 within half a unit of the last
// decimal they are shown with (0.1 + 64.1 + 35.8 passes, 99.9 and 100.4 fail).
bool LandUseTotalIs100(const std::vector<double>& percentages);
