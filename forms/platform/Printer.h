// The printer: one QPrinter with a painter over its pages, and the print
// and page-setup dialogs behind an interface so that tests answer them.
// A printout to a file replaces that file only when it is whole.
#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <tuple>

#include <sys/types.h>

#include "platform/WholeFile.h"

class QTemporaryDir;
class QTextDocument;

namespace platform {

class Printer {
 public:
  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Sends every later job to a PDF file instead of the printer.
  void PrintToPdf(const QString& path);
  QString PdfPath() const;
  // Draws every later job on `page` instead, one page of its size and
  // resolution (a test's recording page); null ends that.
  void PrintOn(QPaintDevice* page) { page_ = page; }
  // How a printout's bytes reach its file: WriteAll unless a test puts a
  // full disk there.
  void WriteFilesWith(ByteWriter write) { write_ = std::move(write); }

  void SetOrientation(QPageLayout::Orientation orientation);
  QPageLayout::Orientation Orientation() const;
  void SetTitle(const QString& title);
  QString Title() const;

  // Starts a job; false when the device cannot be opened, or the file
  // printed to can be no printout's.
  bool BeginDoc();
  // The painter of the current page; valid between BeginDoc and EndDoc.
  QPainter& Canvas();
  bool NewPage();
  // Ends the job; false when it did not reach the printer or its file whole.
  bool EndDoc();
  // Prints the document as one job, through the same checks.
  bool PrintDocument(QTextDocument& document);
  bool Printing() const { return painter_ != nullptr; }
  // Why the last job failed, in words for the user.
  QString Failure() const;

  // The printable area of a page in device pixels, origin at its top left.
  QRect PageRect() const;
  // Device pixels per inch.
  int Resolution() const;

  // The device the dialogs set up. A job that failed may leave another in
  // its place: take it anew for each use.
  QPrinter& Device() { return *printer_; }

 private:
  // A job to a file draws into a private file of its own until its pages
  // are whole (job_), then replaces the user's file (target_) with them.
  bool StartJob(bool onPage);
  bool FinishJob(bool drawn);
  void Renew();
  // The box's words for a printout its file did not take.
  QString Unstored(const QString& why) const;
  // Says why the job failed, and that the earlier file is as it was where it
  // is; false.
  bool Refuse(const QString& why);

  std::unique_ptr<QPrinter> printer_;
  QPaintDevice* page_ = nullptr;
  std::unique_ptr<QPainter> painter_;
  ByteWriter write_ = WriteAll;
  std::unique_ptr<QTemporaryDir> job_;
  QString target_;
  // What identifies a file's bytes: a file left as it was keeps its place,
  // length and date. None for no regular file.
  using Stamp = std::tuple<dev_t, ino_t, off_t, time_t, long>;
  static std::optional<Stamp> StampOf(const QString& file);
  std::optional<Stamp> earlier_;  // the file there before the job
  bool onPage_ = false;           // the job draws on page_
  QString failure_;
};

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // The print dialog; true when the user chose to print.
  virtual bool ExecPrint(QPrinter& printer) = 0;
  // The page-setup dialog; true when the user accepted the settings.
  virtual bool ExecPageSetup(QPrinter& printer) = 0;
};

class QtPrintDialogs : public PrintDialogs {
 public:
  bool ExecPrint(QPrinter& printer) override;
  bool ExecPageSetup(QPrinter& printer) override;
};

}  // namespace platform
