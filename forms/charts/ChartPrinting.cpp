#include "charts/ChartPrinting.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "charts/ChartStack.h"
#include "platform/ChartView.h"
#include "platform/Printer.h"
#include "platform/Services.h"

namespace {

int Trunc(double v) { return static_cast<int>(v); }

// The title font: Arial with a character height of half the band.
QFont TitleFont(double band) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, Trunc(band * 0.5)));
  return font;
}

// Text placed by its top-left corner, as the layout measures it.
void DrawTextAt(QPainter& painter, QPoint topLeft, const QString& text) {
  painter.drawText(topLeft + QPoint(0, painter.fontMetrics().ascent()), text);
}

// The font of a printed grid's cells at `pixels` high.
QFont GridFont(int pixels, bool heading) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, pixels));
  font.setBold(heading);
  return font;
}

bool FooterPrinted(const ChartSettings& settings) { return settings.printFooter && !settings.footerText.isEmpty(); }

}  // namespace

void PaintPrintedGrid(QPainter& painter, const QRect& target, const PrintedGrid& grid) {
  const int rows = static_cast<int>(grid.size());
  int columns = 0;
  for (const QStringList& row : grid) columns = std::max(columns, static_cast<int>(row.size()));
  if (rows == 0 || columns == 0) return;
  const int rowHeight = target.height() / rows;
  const auto heading = [](int row, int column) { return row == 0 || column == 0; };

  // Each column as wide as its widest text with a margin either side; where
  // they do not fit the rectangle, a smaller font, never a cut text.
  int pixels = std::max(1, Trunc(rowHeight * 0.4));
  int margin = 0;
  std::vector<int> widths;
  for (;;) {
    margin = std::max(1, pixels / 3);
    const QFontMetricsF plain(GridFont(pixels, false), painter.device());
    const QFontMetricsF bold(GridFont(pixels, true), painter.device());
    widths.assign(static_cast<std::size_t>(columns), 0);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < static_cast<int>(grid[std::size_t(r)].size()); ++c) {
        const qreal advance = (heading(r, c) ? bold : plain).horizontalAdvance(grid[std::size_t(r)][c]);
        int& width = widths[std::size_t(c)];
        width = std::max(width, static_cast<int>(std::ceil(advance)) + 2 * margin);
      }
    int needed = 0;
    for (int width : widths) needed += width;
    if (needed <= target.width() || pixels == 1) break;
    pixels = std::max(1, std::min(pixels - 1, Trunc(pixels * double(target.width()) / needed)));
  }

  // The value columns as wide as one another where that fits too; what is
  // left over widens them alike, the last one takes the rest.
  const int first = columns > 1 ? 1 : 0;
  const int values = columns - first;
  const int widest = *std::max_element(widths.begin() + first, widths.end());
  if (widths[0] * first + values * widest <= target.width())
    std::fill(widths.begin() + first, widths.end(), widest);
  int spare = target.width();
  for (int width : widths) spare -= width;
  spare = std::max(0, spare);
  for (int c = first; c < columns; ++c) widths[std::size_t(c)] += spare / values;
  widths.back() += spare % values;

  painter.setPen(QPen(Qt::black, 0));
  int top = target.top();
  for (int r = 0; r < rows; ++r, top += rowHeight) {
    int left = target.left();
    for (int c = 0; c < columns; ++c) {
      const QRect cell(left, top, widths[std::size_t(c)], rowHeight);
      left += cell.width();
      if (heading(r, c)) painter.fillRect(cell, QColor(230, 230, 230));
      painter.drawRect(cell);
      if (c >= static_cast<int>(grid[std::size_t(r)].size())) continue;
      painter.setFont(GridFont(pixels, heading(r, c)));
      painter.drawText(cell.adjusted(margin, 0, -margin, 0),
                       (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, grid[std::size_t(r)][c]);
    }
  }
}

QFont ShrunkToFit(QFont font, const QPaintDevice* device, const std::function<bool(const QFontMetricsF&)>& fits) {
  if (fits(QFontMetricsF(font, device))) return font;
  int pixels = font.pixelSize() > 0 ? font.pixelSize()
                                    : std::max(1, Trunc(font.pointSizeF() * (device ? device->logicalDpiY() : 96) / 72.0));
  for (;;) {
    font.setPixelSize(pixels);
    if (pixels == 1 || fits(QFontMetricsF(font, device))) return font;
    pixels = std::max(1, std::min(pixels - 1, Trunc(pixels * 0.9)));
  }
}

ChartPageLayout LayoutPrintedPage(const QPaintDevice* device, int width, int height, const ChartSettings& settings,
                                  int rows, int columns) {
  const ChartPageLayout p = LayoutChartPage(width, height, settings.margins, rows, columns);
  if (!FooterPrinted(settings)) return p;
  // The footer's text box starts its title-font height above the paper's
  // edge; the charts may reach into the room above its capitals, as they do
  // at the usual margins, but no further.
  const int footer = QFontMetrics(TitleFont(p.band), device).height();
  QFont drawn;
  drawn.setPointSize(10);
  const QFontMetrics letters(drawn, device);
  if (p.bottom + letters.ascent() - letters.capHeight() >= footer) return p;
  PageMargins margins = settings.margins;
  margins.bottom = static_cast<float>(footer + 2) / static_cast<float>(p.H);
  return LayoutChartPage(width, height, margins, rows, columns);
}

void DrawPageTitles(QPainter& painter, const ChartPageLayout& p, const ChartPage& page,
                    const ChartSettings& settings) {
  painter.save();
  const QFontMetrics band(TitleFont(p.band), painter.device());
  // Each title a letter "W" inside the band, and one "W" at least between them.
  painter.setFont(ShrunkToFit(TitleFont(p.band), painter.device(), [&](const QFontMetricsF& m) {
    return m.horizontalAdvance(page.leftTitle) + m.horizontalAdvance(page.rightTitle) +
               3 * m.horizontalAdvance(QStringLiteral("W")) <= p.usableWidth;
  }));
  const QFontMetrics title = painter.fontMetrics();
  const int letterW = title.horizontalAdvance(QStringLiteral("W"));
  const int x1 = p.left + letterW;
  const int x2 = Trunc(p.W - p.right - title.horizontalAdvance(page.rightTitle) - letterW);
  const int y = p.top + Trunc(p.band * 0.5 - title.height() / 2);

  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  if (settings.titleFrame) painter.drawPolyline(RectPoints(p.titleBand));

  DrawTextAt(painter, QPoint(x1, y), page.leftTitle);
  DrawTextAt(painter, QPoint(x2, y), page.rightTitle);

  if (FooterPrinted(settings)) {
    // Placed with the band's title font's measures, drawn at 10 points
    // (smaller where the page is too narrow for it), never left of the margin.
    const int footerWidth = band.horizontalAdvance(settings.footerText);
    int fx = p.left + 1;
    if (settings.justify == FooterJustify::Centre) fx = Trunc(p.W * 0.5 - footerWidth / 2);
    if (settings.justify == FooterJustify::Right) fx = Trunc(p.W - p.right - footerWidth);
    fx = std::max(fx, p.left);
    const int fy = Trunc(p.H - band.height());
    QFont footer = painter.font();
    footer.setPointSize(10);
    painter.setFont(ShrunkToFit(footer, painter.device(), [&](const QFontMetricsF& m) {
      return fx + m.horizontalAdvance(settings.footerText) <= p.W - p.right;
    }));
    DrawTextAt(painter, QPoint(fx, fy), settings.footerText);
  }
  painter.restore();
}

ChartPageLayout DrawChartPage(QPainter& painter, int width, int height, const ChartPage& page,
                              const ChartSettings& settings) {
  const ChartPageLayout p = LayoutPrintedPage(painter.device(), width, height, settings, page.rows, page.columns);
  const std::size_t printed = std::min(page.charts.size() + page.cells.size(), p.charts.size());
  auto target = [&](std::size_t i) {
    const PageRect& r = p.charts[i];
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
  };

  // Every chart's texts at one size: the largest at which all are whole.
  double textSize = 1.0;
  for (std::size_t i = 0; i < printed && i < page.charts.size(); ++i)
    textSize = std::min(textSize, page.charts[i]->PrintedTextSize(painter, target(i)));
  for (std::size_t i = 0; i < printed; ++i) {
    // Each chart draws in its own painter state, so what follows is in page pixels again.
    painter.save();
    if (i < page.charts.size())
      page.charts[i]->Print(painter, target(i), textSize);
    else
      page.cells[i - page.charts.size()](painter, target(i));
    painter.restore();
  }

  if (settings.chartFrame) {
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < printed; ++i) painter.drawPolyline(RectPoints(p.charts[i]));
    painter.restore();
  }
  DrawPageTitles(painter, p, page, settings);
  return p;
}

bool PrintChartPage(platform::Printer& printer, const ChartPage& page, const ChartSettings& settings) {
  printer.SetTitle(page.documentName);
  if (!printer.BeginDoc()) return false;
  const QRect area = printer.PageRect();
  DrawChartPage(printer.Canvas(), area.width(), area.height(), page, settings);
  return printer.EndDoc();
}

bool PrintChartStack(const ChartStack& stack, const QString& leftTitle, const QString& rightTitle,
                     const QString& name, const QString& zoomedName, const ChartSettings& settings) {
  ChartPage page;
  page.charts = stack.PrintedCharts();
  page.rows = static_cast<int>(page.charts.size());
  page.columns = 1;
  page.leftTitle = leftTitle;
  page.rightTitle = rightTitle;
  page.documentName = stack.Enlarged() ? zoomedName : name;
  return PrintChartPage(*platform::services().printer, page, settings);
}
