// What the fake printer's PDF file holds, read back: the frames stroked on
// its page, in the printer pixels the program drew them in. And what a job
// draws, recorded as it is drawn: its texts and rectangles.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace formstest {

// The rectangle around every closed outline stroked in page pixels: the
// frames of the printed page. Empty when there is none.
QRectF FramedArea();

// A text a page drew: its font, the box its line takes at that font, and
// the clip it was drawn in (null when none), in page pixels.
struct DrawnText {
  QString text;
  QFont font;
  QRectF box;
  QRectF clip;
};

// What a page drew: its texts and the rectangles it outlined or filled.
struct DrawnPage {
  std::vector<DrawnText> texts;
  std::vector<QRectF> rects;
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

}  // namespace formstest
