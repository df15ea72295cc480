#include "charts/ChartPrinting.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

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

}  // namespace

void DrawPageTitles(QPainter& painter, const ChartPageLayout& p, const ChartPage& page,
                    const ChartSettings& settings) {
  painter.save();
  painter.setFont(TitleFont(p.band));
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

  if (settings.printFooter && !settings.footerText.isEmpty()) {
    // Placed with the title font's measures, drawn at 10 points.
    const int footerWidth = title.horizontalAdvance(settings.footerText);
    int fx = p.left + 1;
    if (settings.justify == FooterJustify::Centre) fx = Trunc(p.W * 0.5 - footerWidth / 2);
    if (settings.justify == FooterJustify::Right) fx = Trunc(p.W - p.right - footerWidth);
    const int fy = Trunc(p.H - title.height());
    QFont footer = painter.font();
    footer.setPointSize(10);
    painter.setFont(footer);
    DrawTextAt(painter, QPoint(fx, fy), settings.footerText);
  }
  painter.restore();
}

ChartPageLayout DrawChartPage(QPainter& painter, int width, int height, const ChartPage& page,
                              const ChartSettings& settings) {
  const ChartPageLayout p = LayoutChartPage(width, height, settings.margins, page.rows, page.columns);
  const std::size_t printed = std::min(page.charts.size() + page.cells.size(), p.charts.size());
  auto target = [&](std::size_t i) {
    const PageRect& r = p.charts[i];
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
  };

  for (std::size_t i = 0; i < printed; ++i) {
    // Each chart draws in its own painter state, so what follows is in page pixels again.
    painter.save();
    if (i < page.charts.size())
      page.charts[i]->Print(painter, target(i));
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
