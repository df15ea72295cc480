#include "charts/ChartPageLayout.h"

#include <algorithm>

namespace {

// Towards zero, as the printed layout has always been computed.
int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

ChartPageLayout LayoutChartPage(int pageWidth, int pageHeight, const PageMargins& m, int rows, int columns) {
  rows = std::max(rows, 1);
  columns = std::max(columns, 1);
  ChartPageLayout p;
  p.H = pageHeight - 1;
  p.W = pageWidth - 1;
  // The margins in force are single precision and so is their product with
  // the page size: 2 % of 800 pixels is 16, not the 15.99... of 0.02f in double.
  const float h = static_cast<float>(p.H), w = static_cast<float>(p.W);
  p.top = Trunc(h * m.top);
  p.bottom = Trunc(h * m.bottom);
  p.left = Trunc(w * m.left);
  p.right = Trunc(w * m.right);
  p.usableHeight = p.H - p.top - p.bottom;
  p.usableWidth = p.W - p.left - p.right;
  p.vgap = Trunc(h * m.vertical);
  p.hgap = Trunc(w * m.horizontal);
  p.band = p.usableHeight * 0.08;
  p.chartHeight = (p.usableHeight * 0.92 - p.vgap * rows) / rows;
  p.chartWidth = (p.usableWidth - (columns - 1) * p.hgap) / columns;
  p.titleBand = {p.left, p.top, Trunc(p.left + p.usableWidth), Trunc(p.top + p.band)};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      PageRect rect;
      rect.left = Trunc(p.left + c * p.chartWidth + c * p.hgap);
      rect.right = rect.left + Trunc(p.chartWidth);
      rect.top = Trunc(p.top + r * p.chartHeight + (r + 1) * p.vgap + p.band);
      rect.bottom = rect.top + Trunc(p.chartHeight);
      p.charts.push_back(rect);
    }
  }
  return p;
}

QPolygon RectPoints(const PageRect& r) {
  QPolygon points;
  points << QPoint(r.left, r.top) << QPoint(r.right, r.top) << QPoint(r.right, r.bottom) << QPoint(r.left, r.bottom)
         << QPoint(r.left, r.top);
  return points;
}
