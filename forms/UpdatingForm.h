// Base of the child windows that follow the reach chosen on the network tool.
#pragma once

#include <QWidget>

#include "CReach.h"

class Workspace;

class TUpdatingForm : public QWidget {
  Q_OBJECT
 public:
  explicit TUpdatingForm(Workspace& workspace, QWidget* parent = nullptr);

  // The network tool's selection moved to this reach (the tool's own copy;
  // keep what is needed, never the reference).
  virtual void UpdateReach(const CReach& reach);

 protected:
  // Leaves the network tool's list and, when it was the last child window
  // but this one, disables the main window's Window menu.
  void closeEvent(QCloseEvent* event) override;

  Workspace& workspace;
};
