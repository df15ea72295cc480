#include "support/PrintedPage.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPolygonF>
#include <vector>

#include "support/FormsTest.h"

namespace formstest {

namespace {

// The page contents of a PDF file as Qt writes it: each compressed stream
// that holds drawing operators.
std::vector<QByteArray> ContentStreams(const QByteArray& pdf) {
  static const QByteArray kStart = ">>\nstream\n", kEnd = "\nendstream";
  std::vector<QByteArray> contents;
  for (qsizetype start = pdf.indexOf(kStart); start >= 0; start = pdf.indexOf(kStart, start + 1)) {
    const qsizetype from = start + kStart.size();
    const qsizetype end = pdf.indexOf(kEnd, from);
    if (end < 0) break;
    const qsizetype dictionary = pdf.lastIndexOf("<<", start);
    if (dictionary < 0 || !pdf.mid(dictionary, start - dictionary).contains("/FlateDecode")) continue;
    const QByteArray packed = pdf.mid(from, end - from);
    // qUncompress wants the unpacked size in front; it grows a guess too small.
    const quint32 guess = static_cast<quint32>(packed.size()) * 8 + 1024;
    QByteArray sized(4, '\0');
    for (int i = 0; i < 4; ++i) sized[i] = static_cast<char>((guess >> (24 - 8 * i)) & 0xff);
    const QByteArray text = qUncompress(sized + packed);
    if (text.contains(" cm\n")) contents.push_back(text);
  }
  return contents;
}

// The polylines a content stream strokes outside any transformation but the
// page's own (its first "cm").
void Strokes(const QByteArray& content, std::vector<QPolygonF>& strokes) {
  std::vector<bool> transformed{false};  // per saved graphics state
  bool pageMatrix = false;
  QList<double> operands;
  QPolygonF path;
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
      if (transformed.size() > 1) transformed.pop_back();
    } else if (token == "cm") {
      if (pageMatrix) transformed.back() = true;
      pageMatrix = true;
    } else if (token == "m" && operands.size() >= 2) {
      path = QPolygonF{QPointF(operands[operands.size() - 2], operands.back())};
    } else if (token == "l" && operands.size() >= 2) {
      path << QPointF(operands[operands.size() - 2], operands.back());
    } else if (token == "S") {
      if (!transformed.back() && path.size() > 1) strokes.push_back(path);
      path.clear();
    } else if (token == "f" || token == "n" || token == "B" || token == "b" || token == "s") {
      path.clear();  // filled or dropped, not stroked
    }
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

}  // namespace

QRectF FramedArea() {
  QRectF area;
  for (const QPolygonF& line : PrintedStrokes())
    if (line.size() == 5 && line.isClosed()) area = area.isNull() ? line.boundingRect() : area | line.boundingRect();
  return area;
}

}  // namespace formstest
