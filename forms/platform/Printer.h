// The printer: one QPrinter with a painter over its pages, and the print
// and page-setup dialogs behind an interface so that tests answer them.
#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <memory>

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

  void SetOrientation(QPageLayout::Orientation orientation);
  QPageLayout::Orientation Orientation() const;
  void SetTitle(const QString& title);
  QString Title() const;

  // Starts a job; false when the device cannot be opened.
  bool BeginDoc();
  // The painter of the current page; valid between BeginDoc and EndDoc.
  QPainter& Canvas();
  bool NewPage();
  // Ends the job; false when the device reported a failure.
  bool EndDoc();
  bool Printing() const { return painter_ != nullptr; }
  // Whether the device can take a job: the PDF file can be written, or the
  // printer is valid. For printing code that opens the device itself.
  bool Ready() const;
  // Why a job failed, in words for the user.
  QString Failure() const;

  // The printable area of a page in device pixels, origin at its top left.
  QRect PageRect() const;
  // Device pixels per inch.
  int Resolution() const;

  QPrinter& Device() { return printer_; }

 private:
  QPrinter printer_;
  QPaintDevice* page_ = nullptr;
  std::unique_ptr<QPainter> painter_;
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
