// The progress log: a read-only text that the commands append to, printed
// on request and saved to a log file at exit when the options ask for it.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

class Workspace;

class TLogForm : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kVersionText = "2.0.0 BETA 14";
  static inline const QString kRule = QString(49, '-');

  explicit TLogForm(Workspace& workspace, QWidget* parent = nullptr);

  // One line of the log; several in order.
  void Add(const QString& line);
  void AddStrings(const QStringList& lines);
  QStringList Lines() const;

  // Saves the log as the options window's log settings say (new file,
  // append to the last log file or overwrite it). A failed write is shown
  // and false returned; nothing is written after Cancel in the file dialog.
  bool SaveLog();
  // Prints the log in portrait orientation, then turns the printer back to
  // landscape, which the chart print routines expect.
  bool PrintLog();

  QPlainTextEdit* LogMemo;

 protected:
  // Closing only minimises the window; the log lives as long as the program.
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  bool WriteLogFile(const QString& fileName, const QStringList& lines);

  Workspace& workspace_;
};
