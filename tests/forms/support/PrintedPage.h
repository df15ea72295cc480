// What the fake printer's PDF file holds, read back: the frames stroked on
// its page, in the printer pixels the program drew them in.
#pragma once

#include <QRectF>

namespace formstest {

// The rectangle around every closed outline stroked in page pixels: the
// frames of the printed page. Empty when there is none.
QRectF FramedArea();

}  // namespace formstest
