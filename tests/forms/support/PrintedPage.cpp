/*
 * Reads back what printing put on a page in two ways: by parsing the PDF the fake printer writes
 * (inflating its drawing streams and pulling out stroked polylines), and by swapping in a paint
 * device whose engine records text boxes, rectangles, closed frames and images in device pixels.
 * RecordPrinted attaches a RecordingPage to the fake printer only while the callback prints.
 * CutTexts and UnclearTexts then check the recorded texts against cells, clips, frames and each
 * other, returning one line per text that is cut or overlaps. FramedArea unites the closed
 * outlines found in the PDF.
 */
#include "support/PrintedPage.h"

#include <QByteArray>
#include <QFile>
#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <climits>
#include <cmath>
#include <vector>

#include "support/FormsTest.h"

namespace formstest {

namespace {

// The page contents of a PDF file as Qt writes it: each compressed stream
// that holds drawing operators.
std::vector<QByteArray> ContentStreams(const QByteArray& pdf) {
  // Stream data starts right after the dictionary's closing ">>" and the "stream" keyword, and
  // stops before "endstream".
  static const QByteArray kStart = ">>\nstream\n", kEnd = "\nendstream";
  std::vector<QByteArray> contents;
  // The search resumes one byte past each marker, so every stream in the file is visited.
  for (qsizetype start = pdf.indexOf(kStart); start >= 0; start = pdf.indexOf(kStart, start + 1)) {
    const qsizetype from = start + kStart.size();
    const qsizetype end = pdf.indexOf(kEnd, from);
    // A stream with no "endstream" after it ends the scan.
    if (end < 0) break;
    const qsizetype dictionary = pdf.lastIndexOf("<<", start);
    // Only streams whose nearest preceding "<<" dictionary names FlateDecode are inflated; the
    // rest are skipped.
    if (dictionary < 0 || !pdf.mid(dictionary, start - dictionary).contains("/FlateDecode")) continue;
    const QByteArray packed = pdf.mid(from, end - from);
    // qUncompress wants the unpacked size in front; it grows a guess too small.
    const quint32 guess = static_cast<quint32>(packed.size()) * 8 + 1024;
    QByteArray sized(4, '\0');
    // The guess is written big-endian in four bytes, as qUncompress expects: 1000 packed bytes
    // give 9024, so the prefix is 00 00 23 40.
    for (int i = 0; i < 4; ++i) sized[i] = static_cast<char>((guess >> (24 - 8 * i)) & 0xff);
    const QByteArray text = qUncompress(sized + packed);
    // Only streams that set a matrix with "cm" are kept as page drawing; other inflated streams
    // are dropped.
    if (text.contains(" cm\n")) contents.push_back(text);
  }
  return contents;
}

// The polylines a content stream strokes outside any transformation but the
// page's own (its first "cm").
void Strokes(const QByteArray& content, std::vector<QPolygonF>& strokes) {
  // One entry per q/Q nesting level; the top entry tells whether a matrix other than the page's is
  // in effect.
  std::vector<bool> transformed{false};  // per saved graphics state
  bool pageMatrix = false;
  QList<double> operands;
  QPolygonF path;
  // simplified() turns line breaks into single spaces, so the split yields operators and operands
  // alike; numbers pile up until the next operator uses them.
  for (const QByteArray& token : content.simplified().split(' ')) {
    bool number = false;
    const double value = token.toDouble(&number);
    if (number) {
      operands << value;
      continue;
    }
    if (token == "q") {
      transformed.push_back(transformed.back());
    } else if (token == "Q") {
      // The bottom entry is never popped, so an unmatched Q cannot empty the stack that back()
      // reads.
      if (transformed.size() > 1) transformed.pop_back();
    } else if (token == "cm") {
      // The first cm in the stream is taken as the page's matrix; any later one marks the current
      // state as transformed until its Q.
      if (pageMatrix) transformed.back() = true;
      pageMatrix = true;
    } else if (token == "m" && operands.size() >= 2) {
      // The last two operands are x and y, so extra numbers before them are ignored.
      path = QPolygonF{QPointF(operands[operands.size() - 2], operands.back())};
    } else if (token == "l" && operands.size() >= 2) {
      path << QPointF(operands[operands.size() - 2], operands.back());
    } else if (token == "S") {
      // Paths of a single point are dropped along with transformed ones.
      if (!transformed.back() && path.size() > 1) strokes.push_back(path);
      path.clear();
    } else if (token == "f" || token == "n" || token == "B" || token == "b" || token == "s") {
      path.clear();  // filled or dropped, not stroked
    }
    // Operands are cleared after every operator, including ones not handled here.
    operands.clear();
  }
}

// Every polyline stroked in page pixels, in the order drawn; lines drawn
// under a transformation of their own (inside a chart) are left out.
std::vector<QPolygonF> PrintedStrokes() {
  QFile pdf(Fakes().PdfPath());
  EXPECT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
  std::vector<QPolygonF> strokes;
  for (const QByteArray& content : ContentStreams(pdf.readAll())) Strokes(content, strokes);
  return strokes;
}

// Keeps the texts and rectangles a painter hands it, in device pixels, and
// draws nothing.
class RecordingEngine : public QPaintEngine {
 public:
  // Declaring every feature keeps the painter handing rectangles, polygons and text to these
  // overrides.
  explicit RecordingEngine(DrawnPage& page) : QPaintEngine(QPaintEngine::AllFeatures), page_(page) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }

  void drawRects(const QRectF* rects, int count) override {
    // The painter's combined transform takes logical coordinates to device pixels.
    for (int i = 0; i < count; ++i) page_.rects.push_back(painter()->combinedTransform().mapRect(rects[i]));
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) page_.rects.push_back(painter()->combinedTransform().mapRect(QRectF(rects[i])));
  }
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    const QTransform& to = painter()->combinedTransform();
    // The letters' outline as the font's own measures give it, scaled to
    // the size the item was laid out at.
    const QFontMetricsF metrics(item.font());
    // Example: an item laid out with ascent 20 in a font whose own ascent is 10 gives scale 2; a
    // zero font ascent falls back to 1.
    const double scale = metrics.ascent() > 0 ? item.ascent() / metrics.ascent() : 1.0;
    const QRectF tight = metrics.tightBoundingRect(item.text());
    const QRectF ink(at + tight.topLeft() * scale, tight.size() * scale);
    DrawnText text{item.text(), item.font(),
                   to.mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent())),
                   QRectF(), to.mapRect(ink), std::sqrt(std::abs(to.determinant()))};
    // Without clipping the clip stays a null rectangle, which the checks below read as unclipped.
    if (painter()->hasClipping()) text.clip = to.mapRect(painter()->clipBoundingRect());
    page_.texts.push_back(text);
  }
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    // Only closed five-point polylines, which are rectangle outlines, are kept as frames.
    if (mode != PolylineMode || count != 5 || points[0] != points[4]) return;
    const QPolygonF line = painter()->combinedTransform().map(QPolygonF(QList<QPointF>(points, points + count)));
    page_.frames.push_back(line.boundingRect());
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF& box, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override {
    page_.images.push_back({image, painter()->combinedTransform().mapRect(box)});
  }

 private:
  DrawnPage& page_;
};

// A page of a given size and resolution that records what is drawn on it.
class RecordingPage : public QPaintDevice {
 public:
  RecordingPage(const QSize& size, int dpi, DrawnPage& page) : size_(size), dpi_(dpi), engine_(page) {}
  ~RecordingPage() override = default;
  // The engine is mutable because paintEngine is const but hands out a writable engine.
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      // Millimetres are computed as pixels times 25.4 over dpi in integers: 2480 pixels at 300 dpi
      // give 629920 / 3000 = 209, truncated.
      case PdmWidthMM: return size_.width() * 254 / (10 * dpi_);
      case PdmHeightMM: return size_.height() * 254 / (10 * dpi_);
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return dpi_;
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  QSize size_;
  int dpi_;
  mutable RecordingEngine engine_;
};

// Whether `outer` holds `inner`, give or take the half pixel of a rounded edge.
bool Holds(const QRectF& outer, const QRectF& inner) {
  // Example: an outer rectangle from 0 to 100 holds an inner one that spans -0.4 to 100.3.
  return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

QString Where(const QRectF& r) {
  return QStringLiteral("%1, %2, %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

DrawnPage RecordPrinted(const std::function<void()>& print) {
  DrawnPage page;
  platform::Printer& printer = Fakes().printer;
  RecordingPage device(printer.PageRect().size(), printer.Resolution(), page);
  // The device is detached again after printing, because it lives only in this call.
  printer.PrintOn(&device);
  print();
  printer.PrintOn(nullptr);
  return page;
}

QStringList CutTexts(const DrawnPage& page, const std::function<bool(const DrawnText&)>& which,
                     std::vector<DrawnText>* drawn) {
  std::vector<DrawnText> picked;
  for (const DrawnText& text : page.texts)
    if (which(text)) picked.push_back(text);
  QStringList cut;
  for (const DrawnText& text : picked) {
    const QString what = QStringLiteral("%1 (%2): ").arg(text.text, Where(text.box));
    const QPointF middle = text.box.center();
    const QRectF* cell = nullptr;
    for (const QRectF& r : page.rects)
      if (r.contains(middle) && (!cell || r.width() * r.height() < cell->width() * cell->height())) cell = &r;
    if (!cell || !Holds(*cell, text.box))
      cut << what + QStringLiteral("not whole in its cell %1").arg(cell ? Where(*cell) : QStringLiteral("-"));
    else if (!text.clip.isNull() && !Holds(text.clip, text.box))
      cut << what + QStringLiteral("clipped to %1").arg(Where(text.clip));
    // Any other rectangle that the box crosses without containing its centre is reported too.
    for (const QRectF& r : page.rects)
      if (!r.contains(middle) && r.intersects(text.box)) cut << what + QStringLiteral("runs into %1").arg(Where(r));
    for (const DrawnText& other : picked)
      if (&other != &text && other.box.intersects(text.box)) cut << what + QStringLiteral("runs into ") + other.text;
  }
  // The texts chosen by `which` are passed back, whether or not they were reported.
  if (drawn) *drawn = picked;
  return cut;
}

QStringList UnclearTexts(const DrawnPage& page, const QRectF& paper) {
  QStringList unclear;
  for (const DrawnText& text : page.texts) {
    const QString what = QStringLiteral("%1 (%2): ").arg(text.text, Where(text.box));
    // Both three dots and the single ellipsis character count as truncation.
    if (text.text.contains(QStringLiteral("...")) || text.text.contains(QChar(0x2026))) unclear << what + "cut short";
    if (!text.clip.isNull() && !Holds(text.clip, text.box)) unclear << what + "clipped to " + Where(text.clip);
    // The paper is the fallback frame; the smallest recorded frame containing the text's centre
    // wins over it.
    const QRectF* frame = &paper;
    for (const QRectF& r : page.frames)
      if (r.contains(text.box.center()) && r.width() * r.height() < frame->width() * frame->height()) frame = &r;
    if (!Holds(*frame, text.box)) unclear << what + "runs out of " + Where(*frame);
    for (const DrawnText& other : page.texts) {
      const QRectF shared = other.ink.intersected(text.ink);
      // Overlap is measured on the ink and must exceed half a pixel both ways, so layout boxes
      // that only touch are not reported.
      if (&other != &text && shared.width() > 0.5 && shared.height() > 0.5) unclear << what + "runs into " + other.text;
    }
  }
  return unclear;
}

QRectF FramedArea() {
  QRectF area;
  for (const QPolygonF& line : PrintedStrokes())
    if (line.size() == 5 && line.isClosed()) area = area.isNull() ? line.boundingRect() : area | line.boundingRect();
  return area;
}

}  // namespace formstest
