#include "platform/Printer.h"

#include <QApplication>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace platform {

Printer::Printer() : printer_(QPrinter::HighResolution) {}

Printer::~Printer() {
  if (painter_) painter_->end();
}

void Printer::PrintToPdf(const QString& path) {
  printer_.setOutputFormat(QPrinter::PdfFormat);
  printer_.setOutputFileName(path);
}

QString Printer::PdfPath() const {
  return printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName() : QString();
}

void Printer::SetOrientation(QPageLayout::Orientation orientation) { printer_.setPageOrientation(orientation); }

QPageLayout::Orientation Printer::Orientation() const { return printer_.pageLayout().orientation(); }

void Printer::SetTitle(const QString& title) { printer_.setDocName(title); }

QString Printer::Title() const { return printer_.docName(); }

bool Printer::Ready() const {
  const QString pdf = PdfPath();
  if (pdf.isEmpty()) return printer_.isValid();
  QFile file(pdf);
  return file.open(QIODevice::WriteOnly);
}

QString Printer::Failure() const {
  const QString pdf = PdfPath();
  return pdf.isEmpty() ? QStringLiteral("The printer reported an error.")
                       : "The file '" + pdf + "' cannot be written.";
}

bool Printer::BeginDoc() {
  if (painter_) return false;
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(page_ ? page_ : static_cast<QPaintDevice*>(&printer_))) return false;
  painter_ = std::move(painter);
  return true;
}

QPainter& Printer::Canvas() {
  Q_ASSERT(painter_);
  return *painter_;
}

bool Printer::NewPage() { return painter_ && (page_ || printer_.newPage()); }

bool Printer::EndDoc() {
  if (!painter_) return false;
  const bool ok = painter_->end();
  painter_.reset();
  return ok && (page_ || printer_.printerState() != QPrinter::Error);
}

QRect Printer::PageRect() const {
  if (page_) return QRect(0, 0, page_->width(), page_->height());
  const QRect paint = printer_.pageLayout().paintRectPixels(printer_.resolution());
  return QRect(0, 0, paint.width(), paint.height());
}

int Printer::Resolution() const { return page_ ? page_->logicalDpiX() : printer_.resolution(); }

bool QtPrintDialogs::ExecPrint(QPrinter& printer) {
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::ExecPageSetup(QPrinter& printer) {
  QPageSetupDialog dialog(&printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform
