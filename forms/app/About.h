// The about box: the program's name and version.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>

class Workspace;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  static inline const QString kVersionText = "2.0.0 BETA 14";

  explicit TAboutBox(Workspace& workspace, QWidget* parent = nullptr);

  QLabel* ProductName;
  QLabel* Version;
  QLabel* Comments;
};
