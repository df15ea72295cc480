// Colours of chart series, pie slices and legend entries, drawn from the
// program's shared generator so that each window repeats its sequence.
#pragma once

#include <QColor>

namespace platform {

// Restarts the sequence: seeds the shared generator with 255.
void SeedSeriesColours();

// Three draws r1, r2, r3, each modulo 255: red r2, green r3, blue r1.
QColor RandomSeriesColour();

}  // namespace platform
