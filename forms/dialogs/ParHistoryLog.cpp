/*
 * Builds the parameter history log window: a single read-only, unwrapped text box in the system
 * fixed-width font, filling the dialog; the workspace argument goes unused.
 */
#include "dialogs/ParHistoryLog.h"

#include <QFontDatabase>
#include <QPalette>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmParHistoryLog::TfrmParHistoryLog(Workspace&, QWidget* parent) : QDialog(parent) {
  setObjectName("frmParHistoryLog");
  setWindowTitle("frmParHistoryLog");
  resize(480, 320);
  reLog = new QTextEdit(this);
  reLog->setObjectName("reLog");
  reLog->setReadOnly(true);
  reLog->setAcceptRichText(false);
  reLog->setLineWrapMode(QTextEdit::NoWrap);
  reLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QPalette palette = reLog->palette();
  // The box background takes the button colour in place of the usual text-entry base colour.
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  reLog->setPalette(palette);
  auto* layout = new QVBoxLayout(this);
  // Zero margins let the box reach every edge.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(reLog);
}
