#include "app/Log.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextDocument>
#include <QVBoxLayout>
#include <iterator>
#include <string>

#include "app/FileText.h"
#include "app/SaveDialog.h"
#include "dialogs/Options.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "platform/FileDialogs.h"
#include "platform/FileEncoding.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "TextFile.h"

namespace {

// Log files are Windows-1252 text with CR LF line ends.
// Lines of a file that ends its lines with LF or CR LF.
QStringList SplitLines(const QString& text) {
  QString unified = text;
  unified.replace("\r\n", "\n");
  QStringList lines = unified.split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The local time in the user's long time format, without a time zone.
QString LongTime(const QTime& time) {
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove('t');
  return QLocale().toString(time, format.trimmed());
}

}  // namespace

TLogForm::TLogForm(Workspace& workspace, QWidget* parent)
    : QWidget(parent), LogMemo(new QPlainTextEdit(this)), workspace_(workspace) {
  setWindowTitle("Log");
  windowtag::Set(*this, windowtag::Log);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(LogMemo);
  LogMemo->setReadOnly(true);
  LogMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  LogMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  LogMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  LogMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QPalette palette = LogMemo->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  LogMemo->setPalette(palette);
  FormCreate();
}

void TLogForm::FormCreate() {
  const QDateTime now = QDateTime::currentDateTime();
  AddStrings({kRule, "Zudidered OSKO-C v" + kVersionText + " for Windows progress log.",
              "Log started " + QLocale().toString(now.date(), QLocale::ShortFormat) + " " + LongTime(now.time()),
              kRule, " "});
}

void TLogForm::Add(const QString& line) { LogMemo->appendPlainText(line); }

void TLogForm::AddStrings(const QStringList& lines) {
  for (const QString& line : lines) Add(line);
}

QStringList TLogForm::Lines() const {
  QStringList lines = LogMemo->toPlainText().split('\n');
  if (lines.size() == 1 && lines.first().isEmpty()) lines.clear();
  return lines;
}

bool TLogForm::SaveLog() {
  TOptionsForm* options = workspace_.forms.OptionsForm;
  if (!options) return true;
  if (options->NewRadio->isChecked()) {
    platform::FileDialogRequest request;
    request.title = "Save Log File As";
    request.filters = {"OSKO log (*.log)"};
    request.defaultSuffix = "log";
    request.overwritePrompt = true;
    const QString chosen = savedialog::Ask(request, [](const QString& typed, int) {
                             return savedialog::WithExtension(typed, ".log");
                           }).file;
    // Cancel saves nothing: the last log file is not the one the user was asked about.
    if (chosen.isEmpty()) return true;
    options->logFileName = chosen;
  }
  const QString fileName = options->logFileName;
  if (fileName.isEmpty()) return true;

  QStringList lines;
  if (options->AppendRadio->isChecked() && QFile::exists(fileName)) {
    QByteArray old;
    try {
      // Refuses a folder or a pipe by that name instead of waiting on it.
      textio::TextInput in = textio::OpenFile(LocalPath(fileName));
      old = QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
      if (in.bad()) throw textio::FileError(LocalPath(fileName), 0, "cannot read the file");
    } catch (const std::exception&) {
      const std::string error = textio::DescribeReadFailure(LocalPath(fileName));
      platform::ShowError("Could not read the log file '" + fileName + "'.\r\n" + MessageText(error));
      return false;
    }
    QStringDecoder decode = platform::FileTextDecoder();
    lines = SplitLines(decode(old));
    lines << " " << "Append ..." << " ";
  }
  lines << Lines();
  return WriteLogFile(fileName, lines);
}

bool TLogForm::WriteLogFile(const QString& fileName, const QStringList& lines) {
  QStringEncoder encode = platform::FileTextEncoder();
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += encode(line);
    bytes += "\r\n";
  }
  // Written beside the old file and swapped in only after a checked write:
  // a full disk leaves the old log, and so every earlier session, whole.
  std::string error;
  if (textio::ReplaceFile(LocalPath(fileName), std::string_view(bytes.constData(), std::size_t(bytes.size())), &error))
    return true;
  platform::ShowError("Could not save the log file '" + fileName + "'.\r\n" + MessageText(error));
  return false;
}

bool TLogForm::PrintLog() {
  platform::Printer& printer = *platform::services().printer;
  // The log prints in portrait; the charts print as the user set the printer up.
  const QPageLayout::Orientation chosen = printer.Orientation();
  printer.SetOrientation(QPageLayout::Portrait);
  printer.SetTitle("OSKO Log");
  QTextDocument document;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(12);
  document.setDefaultFont(font);
  document.setPlainText(LogMemo->toPlainText());
  const TOptionsForm* options = workspace_.forms.OptionsForm;
  if (options) printer.SetTitle(options->LogFileEdit->text());
  const bool printed = printer.PrintDocument(document);
  printer.SetOrientation(chosen);
  return printed;
}

void TLogForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showMinimized();
}
