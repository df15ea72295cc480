// One printed page of a chart window: the title band with the window's two
// titles, the charts in a grid under it, the optional frames and footer, all
// placed by the options window's Printing page (ChartPageLayout).
//
// How a chart window prints:
//   ChartPage page;
//   page.charts = stack->PrintedCharts();  page.rows = ...; page.columns = ...;
//   page.leftTitle = TimeTitle1->text();  page.rightTitle = TimeTitle2->text();
//   page.documentName = enlarged ? kZoomedName : kName;
//   PrintChartPage(*platform::services().printer, page, ReadChartSettings(workspace));
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "charts/ChartConventions.h"

class ChartStack;

class QFontMetricsF;
class QPaintDevice;
class QPainter;

namespace platform {
class ChartView;
class Printer;
}  // namespace platform

// Something other than a chart printed into a rectangle of the page (a
// statistics grid, a 3D surface); the painter is in page pixels and its state
// is restored afterwards.
using PageCell = std::function<void(QPainter& painter, const QRect& target)>;

struct ChartPage {
  std::vector<platform::ChartView*> charts;  // row by row
  std::vector<PageCell> cells;               // in the rectangles after the charts
  int rows = 1;
  int columns = 1;
  QString leftTitle;
  QString rightTitle;
  QString documentName;
};

// Where the titles and the footer of a page go, measured in the painter's
// current font (the title font).
struct PageTexts {
  QPoint leftTitle;
  QPoint rightTitle;
  QPoint footer;       // baseline-free top-left corner as the layout computes it
  bool footerShown = false;
};

// `font` a tenth smaller at a time until `fits` holds for its measures on
// `device`, or it is one pixel high: a printed text smaller, never cut.
QFont ShrunkToFit(QFont font, const QPaintDevice* device, const std::function<bool(const QFontMetricsF&)>& fits);

// The page laid out by the margins in force; where a footer is printed and
// the bottom margin is lower than the footer, the charts end above it.
ChartPageLayout LayoutPrintedPage(const QPaintDevice* device, int width, int height, const ChartSettings& settings,
                                  int rows, int columns);

// The title band's titles, its frame and the footer of a page laid out as
// `layout`; DrawChartPage draws them after the charts, in a smaller font
// where they would run into each other or off the page. For pages that
// place their own charts.
void DrawPageTitles(QPainter& painter, const ChartPageLayout& layout, const ChartPage& page,
                    const ChartSettings& settings);

// Draws the page on the painter (one page of `width` x `height` device
// pixels), without starting or ending a job. Returns the layout used.
ChartPageLayout DrawChartPage(QPainter& painter, int width, int height, const ChartPage& page,
                              const ChartSettings& settings);

// A grid of texts printed into a rectangle of a page, row by row; the first
// row and the first column are its headings.
using PrintedGrid = std::vector<QStringList>;

// Paints `grid` into `target` in rows of equal height, each text whole on
// one line: the font is 0.4 of a row high, or smaller where the rectangle is
// too narrow for every column to be as wide as its widest text. Headings are
// bold on grey, the first column's to the left, every other text to the right.
void PaintPrintedGrid(QPainter& painter, const QRect& target, const PrintedGrid& grid);

// Sets the document name, begins the job, draws the page and ends the job.
// False when the printer could not start or finish the job.
bool PrintChartPage(platform::Printer& printer, const ChartPage& page, const ChartSettings& settings);

// Prints a window's stack of charts one above another under its two titles;
// the document is named `zoomedName` while one chart is enlarged.
bool PrintChartStack(const ChartStack& stack, const QString& leftTitle, const QString& rightTitle,
                     const QString& name, const QString& zoomedName, const ChartSettings& settings);
