// The reach parameter editor: the in-stream parameters of every reach and
// its discharge / abstraction switch, chosen in a tree of streams and
// reaches (or the one stream's list of reaches).
#pragma once

#include <QCheckBox>
#include <QTabWidget>
#include <map>
#include <string>
#include <vector>

#include "CReachPar.h"
#include "app/UpdatingForm.h"
#include "editors/ParEditCommon.h"

class TReachParEditForm : public TUpdatingForm, private pareditor::ParEditHost {
  Q_OBJECT
 public:
  explicit TReachParEditForm(Workspace& workspace, QWidget* parent = nullptr);

  // The opener's call after creating the editor.
  void ClearModified() { core_->modified = false; }
  void ShowValues() override;
  // Takes the values of the workspace's set again (after a revert).
  void LoadFromParSet() override;
  void UpdateReach(const CReach& reach) override;

  pareditor::ParEditCore& Core() { return *core_; }
  pareditor::ReachChooser& Chooser() { return *chooser_; }

  std::map<std::string, CReachPar> workingPars;  // by reach id
  QCheckBox* STWCheck;
  QCheckBox* LockReaches;
  QTabWidget* PageControl1;
  QWidget* TabSheet7;  // "Effluent / Abstractions"

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::optional<int> ShownBlock() const override;
  std::vector<int> CommitTargets() const override;
  double& Working(int block, int tag) override;
  double OldValue(int block, int tag) const override;
  QString LinePrefix(int block, int tag) const override;
  void WriteBack() override;

  void ShowSwitchPage(bool on);
  void SwitchClicked(bool on);
  const CReachPar* StoredBlock(int block) const;

  std::vector<std::string> reachIds_;  // walk order
  pareditor::ParEditCore* core_ = nullptr;
  pareditor::ReachChooser* chooser_ = nullptr;
  bool switchReady_ = false;
};
