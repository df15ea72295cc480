// Where a printed chart page puts its title band and its grid of charts, in
// printer pixels. Plain arithmetic, so the layout is tested without a printer.
//
// The title band takes the top 8 % of the height left inside the margins;
// every chart row has the vertical gap above it (the first one too) and the
// rows fill the remaining 92 %; columns are separated by the horizontal gap.
#pragma once

#include <QPolygon>

#include <vector>

// The page margins and chart spacing in force, as fractions of the page.
struct PageMargins {
  float top = 0.02f;
  float bottom = 0.05f;
  float left = 0.02f;
  float right = 0.02f;
  float horizontal = 0.02f;  // between columns, fraction of the width
  float vertical = 0.02f;    // above each row, fraction of the height
  bool operator==(const PageMargins&) const = default;
};

// Edges as drawn: right = left + width, bottom = top + height.
struct PageRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PageRect&) const = default;
};

struct ChartPageLayout {
  int H = 0, W = 0;                                // page height and width - 1
  int top = 0, bottom = 0, left = 0, right = 0;    // margins in pixels
  double usableHeight = 0, usableWidth = 0;        // U and V
  int vgap = 0, hgap = 0;
  double band = 0;                                 // title band height
  double chartHeight = 0, chartWidth = 0;
  PageRect titleBand;                              // the title frame
  std::vector<PageRect> charts;                    // row by row, r * columns + c
};

ChartPageLayout LayoutChartPage(int pageWidth, int pageHeight, const PageMargins& margins, int rows, int columns);

// The five corners of a closed frame: top-left, top-right, bottom-right,
// bottom-left, top-left.
QPolygon RectPoints(const PageRect& r);
