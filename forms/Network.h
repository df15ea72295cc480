// Stand-in for the network tool until it is built: the list of open
// reach-following windows.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "CReach.h"
#include "UpdatingForm.h"

class Workspace;

class TNetworkForm : public QWidget {
  Q_OBJECT
 public:
  explicit TNetworkForm(Workspace& workspace, QWidget* parent = nullptr);

  // Appends the window unless it is listed already.
  void RegisterForm(TUpdatingForm* form);
  void UnregisterForm(TUpdatingForm* form);
  void SetReach(const CReach& reach);

  std::vector<QPointer<TUpdatingForm>> forms;

 private:
  Workspace& workspace_;
};
