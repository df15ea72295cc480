// The in-stream parameter editor ("Instream Parameters"): the initial values
// and water-temperature parameters of every stream. With one stream it edits
// the parameter set's own block; with more, each stream's block, chosen in the
// stream box.
#pragma once

#include <QComboBox>
#include <QTabWidget>
#include <map>
#include <string>
#include <vector>

#include "CRiverPar.h"
#include "CStream.h"
#include "app/UpdatingForm.h"
#include "editors/ParEditCommon.h"

class TRiverParEditForm : public TUpdatingForm, private pareditor::ParEditHost {
  Q_OBJECT
 public:
  explicit TRiverParEditForm(Workspace& workspace, QWidget* parent = nullptr);

  // The opener's calls, in this order.
  void LoadFromParSet() override;
  void ShowValues() override;
  void DisableApply();

  // The stream that holds the network tool's reach (with more than one stream).
  void UpdateReach(const CReach& reach) override;

  pareditor::ParEditCore& Core() { return *core_; }

  std::map<std::string, CRiverPar> workingPars;  // by stream id
  CStream currentStream;
  QComboBox* cbStreamSelection;
  QTabWidget* PageControl1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::optional<int> ShownBlock() const override;
  std::vector<int> CommitTargets() const override;
  double& Working(int block, int tag) override;
  double OldValue(int block, int tag) const override;
  QString LinePrefix(int block, int tag) const override;
  void WriteBack() override;

  void StreamTextChanged(const QString& text);
  void SelectStream(const std::string& id);

  std::vector<std::string> streamIds_;  // walk order
  pareditor::ParEditCore* core_ = nullptr;
};
