#include "platform/Printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cerrno>
#include <cstring>
#include <tuple>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TextFile.h"
#include "platform/Messages.h"

namespace platform {

namespace {

// Whether the bytes are a PDF file that was written to its end: a write
// that failed part way leaves no end-of-file mark.
bool WholePdf(const QByteArray& bytes) {
  return bytes.startsWith("%PDF-") && bytes.right(32).trimmed().endsWith("%%EOF");
}

// The folder temporary files are made in, as the user set it: Qt names a
// folder that is not there with an empty text.
QString TemporaryFolder() {
  const QString folder = QDir::tempPath();
  return QDir::toNativeSeparators(folder.isEmpty() ? qEnvironmentVariable("TMPDIR") : folder);
}

// Why the PDF engine's file came out `size` bytes long, where the system's
// reason can be told: the engine keeps it to itself. A file-size limit it
// reached, or a disk it left with less than a few blocks free.
QString ShortWriteReason(const QString& file, qint64 size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size >= static_cast<qint64>(limit.rlim_cur))
    return QString::fromLocal8Bit(std::strerror(EFBIG));
  const QStorageInfo disk(QFileInfo(file).absolutePath());
  constexpr qint64 kFewBlocks = 64 * 1024;
  if (disk.isValid() && disk.bytesAvailable() < kFewBlocks) return QString::fromLocal8Bit(std::strerror(ENOSPC));
  return QString();
}

}  // namespace

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

Printer::~Printer() {
  if (painter_) painter_->end();
}

void Printer::PrintToPdf(const QString& path) {
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setOutputFileName(path);
}

QString Printer::PdfPath() const {
  if (job_) return target_;
  return printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
}

void Printer::SetOrientation(QPageLayout::Orientation orientation) { printer_->setPageOrientation(orientation); }

QPageLayout::Orientation Printer::Orientation() const { return printer_->pageLayout().orientation(); }

void Printer::SetTitle(const QString& title) { printer_->setDocName(title); }

QString Printer::Title() const { return printer_->docName(); }

QString Printer::Failure() const {
  if (!failure_.isEmpty()) return failure_;
  const QString pdf = PdfPath();
  if (pdf.isEmpty()) return QStringLiteral("The printer reported an error.");
  return Unstored(QStringLiteral("its pages cannot be drawn"));
}

std::optional<Printer::Stamp> Printer::StampOf(const QString& file) {
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

QString Printer::Unstored(const QString& why) const {
  return QStringLiteral("The printout could not be stored in '%1': %2.").arg(PdfPath(), why);
}

bool Printer::Refuse(const QString& why) {
  const bool kept = earlier_ && StampOf(LinkedFile(target_)) == earlier_;
  failure_ = Unstored(kept ? why + QStringLiteral("; the file there is as it was") : why);
  return false;
}

bool Printer::StartJob(bool onPage) {
  failure_.clear();
  onPage_ = onPage;
  if (onPage || printer_->outputFormat() != QPrinter::PdfFormat) return true;
  // Nothing is opened at the user's file before its pages are whole:
  // opening it for writing would empty it.
  target_ = printer_->outputFileName();
  earlier_.reset();
  if (target_.isEmpty()) {
    failure_ = QStringLiteral("No file is chosen for the printout: File, Print... chooses one.");
    return false;
  }
  const QString file = LinkedFile(target_);
  earlier_ = StampOf(file);
  // Refused as every save of the program refuses a file it cannot replace,
  // but for a file the user may write in a folder that takes no new file:
  // that is written over in place.
  const std::string local = QFile::encodeName(file).toStdString();
  std::string refusal;
  const bool inPlace = earlier_ && !textio::FolderRefusal(local).empty() &&
                       ::faccessat(AT_FDCWD, local.c_str(), W_OK, AT_EACCESS) == 0;
  if (!inPlace && !textio::FileReplacement::Check(local, &refusal)) {
    // The reason alone: the box names the file once.
    const std::string named = local + ": ";
    if (refusal.compare(0, named.size(), named) == 0) refusal.erase(0, named.size());
    return Refuse(MessageText(refusal));
  }
  if (QDir::tempPath().isEmpty())
    return Refuse(QStringLiteral("the temporary folder '%1' for its pages does not exist").arg(TemporaryFolder()));
  job_ = std::make_unique<QTemporaryDir>();
  if (!job_->isValid()) {
    const QString why = job_->errorString();
    job_.reset();
    return Refuse(QStringLiteral("no file for its pages can be made in the temporary folder '%1' (%2)")
                      .arg(TemporaryFolder(), why));
  }
  printer_->setOutputFileName(job_->filePath(QStringLiteral("printout.pdf")));
  return true;
}

bool Printer::FinishJob(bool drawn) {
  if (!job_) {
    if (!drawn && !onPage_) Renew();
    return drawn;
  }
  const QString drawnFile = printer_->outputFileName();
  const std::optional<QByteArray> pages = Contents(drawnFile);
  QString shortWrite;
  if (drawn && pages && !WholePdf(*pages)) {
    const QString reason = ShortWriteReason(drawnFile, pages->size());
    shortWrite = QStringLiteral("its pages cannot be written whole in the temporary folder '%1'%2")
                     .arg(TemporaryFolder(), reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason));
  }
  printer_->setOutputFileName(target_);
  job_.reset();
  if (!drawn || !pages || !WholePdf(*pages)) {
    // The PDF engine stays failed after a write it could not make: every
    // later job of this printer would write nothing.
    Renew();
    return Refuse(shortWrite.isEmpty() ? QStringLiteral("its pages cannot be drawn") : shortWrite);
  }
  QString why;
  if (ReplaceWhole(LinkedFile(target_), *pages, QStringLiteral("the file"), &why, write_)) return true;
  return Refuse(why);
}

// A fresh printer with the user's choices: the device, the page and how
// it is printed.
void Printer::Renew() {
  const QPrinter& old = *printer_;
  auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (old.outputFormat() == QPrinter::PdfFormat) {
    fresh->setOutputFormat(QPrinter::PdfFormat);
    fresh->setOutputFileName(old.outputFileName());
  } else {
    fresh->setPrinterName(old.printerName());
  }
  fresh->setResolution(old.resolution());
  fresh->setDocName(old.docName());
  fresh->setCreator(old.creator());
  fresh->setFullPage(old.fullPage());
  fresh->setPageLayout(old.pageLayout());
  fresh->setPageRanges(old.pageRanges());
  fresh->setPrintRange(old.printRange());
  fresh->setFromTo(old.fromPage(), old.toPage());
  fresh->setCopyCount(old.copyCount());
  fresh->setCollateCopies(old.collateCopies());
  fresh->setColorMode(old.colorMode());
  fresh->setDuplex(old.duplex());
  fresh->setPageOrder(old.pageOrder());
  fresh->setPaperSource(old.paperSource());
  fresh->setFontEmbeddingEnabled(old.fontEmbeddingEnabled());
  fresh->setPdfVersion(old.pdfVersion());
  printer_ = std::move(fresh);
}

bool Printer::BeginDoc() {
  if (painter_) return false;
  if (!StartJob(page_ != nullptr)) return false;
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(page_ ? page_ : static_cast<QPaintDevice*>(printer_.get()))) {
    FinishJob(false);
    return false;
  }
  painter_ = std::move(painter);
  return true;
}

QPainter& Printer::Canvas() {
  Q_ASSERT(painter_);
  return *painter_;
}

bool Printer::NewPage() { return painter_ && (onPage_ || printer_->newPage()); }

bool Printer::EndDoc() {
  if (!painter_) return false;
  const bool ended = painter_->end();
  painter_.reset();
  return FinishJob(ended && (onPage_ || printer_->printerState() != QPrinter::Error));
}

bool Printer::PrintDocument(QTextDocument& document) {
  if (painter_ || !StartJob(false)) return false;
  // The document opens the device itself and says nothing when it cannot.
  document.print(printer_.get());
  return FinishJob(printer_->printerState() != QPrinter::Error);
}

QRect Printer::PageRect() const {
  if (page_) return QRect(0, 0, page_->width(), page_->height());
  const QRect paint = printer_->pageLayout().paintRectPixels(printer_->resolution());
  return QRect(0, 0, paint.width(), paint.height());
}

int Printer::Resolution() const { return page_ ? page_->logicalDpiX() : printer_->resolution(); }

bool QtPrintDialogs::ExecPrint(QPrinter& printer) {
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::ExecPageSetup(QPrinter& printer) {
  QPageSetupDialog dialog(&printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform
