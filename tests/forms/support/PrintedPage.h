// What the fake printer's PDF file holds, read back: the frames stroked on
// its page, in the printer pixels the program drew them in. And what a job
// draws, recorded as it is drawn: its texts and rectangles.
#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace formstest {

// The rectangle around every closed outline stroked in page pixels: the
// frames of the printed page. Empty when there is none.
QRectF FramedArea();

// A text a page drew: its font, the box its line takes at that font, the
// clip it was drawn in (null when none) and the box its letters' ink takes,
// in page pixels; and the scale it was drawn at (a chart's texts are laid
// out in screen pixels and scaled to the page).
struct DrawnText {
  QString text;
  QFont font;
  QRectF box;
  QRectF clip;
  QRectF ink;
  double scale = 1.0;
};

// A picture a page drew (a chart drawn as an image) and where, in page pixels.
struct DrawnImage {
  QImage image;
  QRectF box;
};

// What a page drew: its texts, the rectangles it outlined or filled, the
// frames it stroked as closed lines of five points, and its pictures.
struct DrawnPage {
  std::vector<DrawnText> texts;
  std::vector<QRectF> rects;
  std::vector<QRectF> frames;
  std::vector<DrawnImage> images;
};

// Records what `print` hands the fake printer, drawn on one page of the
// size and resolution the printer's page has when it starts.
DrawnPage RecordPrinted(const std::function<void()>& print);

// The texts `which` picks that are not printed whole, as "text (box): why":
// not held by their cell (the smallest rectangle drawn around their middle),
// cut by their clip, or running into another rectangle or another picked
// text. The picked texts go to `drawn` in the order drawn.
QStringList CutTexts(const DrawnPage& page, const std::function<bool(const DrawnText&)>& which,
                     std::vector<DrawnText>* drawn = nullptr);

// Every text of `page` that a reader cannot take whole from `paper` (the
// page's rectangle), as "text (box): why": cut short with "...", clipped,
// running out of the smallest frame around its middle (or off the paper),
// or its ink into another text's.
QStringList UnclearTexts(const DrawnPage& page, const QRectF& paper);

}  // namespace formstest
