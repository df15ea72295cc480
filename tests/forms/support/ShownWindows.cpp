/*
 * Turns what a child window displays into text lines that can be compared, and opens the main
 * window's reach-following windows the way its menu commands do. Shown walks a window's labels,
 * lists, grids, charts and surfaces in that fixed order, writing charts and surfaces through the
 * private formatters above it. FirstDifference then compares two such line lists word by word
 * through Near. Windows pairs each window's open command with a getter and setter for the main
 * window's pointer to it. ShownByNewWindow clears that pointer so the command opens a second
 * window, reads and closes it, then puts the first pointer back.
 */
#include "support/ShownWindows.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

#include "app/mainmenu.h"
#include "charts/Profiles.h"
#include "charts/TimeSeries.h"
#include "charts/surface.h"
#include "land/GWSeries.h"
#include "land/directseries.h"
#include "land/parform.h"
#include "land/soilwaterseries.h"
#include "loads/AnnualLoads1.h"
#include "loads/AnnualLoads2.h"
#include "loads/Coefficients.h"
#include "loads/DailyLoads.h"
#include "loads/Distributions.h"
#include "loads/stats.h"
#include "platform/ChartView.h"
#include "platform/SurfaceView.h"

namespace formstest {

namespace {

// ---------------------------------------------------------------------------
// What a window shows, one line per grid cell, label, list and chart.

QString Number(double value) { return QString::number(value, 'g', 17); }

QString Points(const QList<QPointF>& points) {
  QStringList xy;
  // Number writes 17 significant digits, enough to give the same double back, so even the smallest
  // difference shows in the text; Near is what allows for such differences.
  for (const QPointF& p : points) xy << Number(p.x()) + " " + Number(p.y());
  return xy.join(" ; ");
}

// Eight fields joined by " | "; an unset limit is written "auto", and categories are "position
// name" pairs joined by " ; ".
QString Axis(const platform::AxisDescription& a) {
  QStringList categories;
  for (const auto& [at, name] : a.categories) categories << Number(at) + " " + name;
  return QStringList{a.visible ? "shown" : "hidden", a.minimum ? Number(*a.minimum) : "auto",
                     a.maximum ? Number(*a.maximum) : "auto", a.title, QString::number(a.labelSteps), a.grid ? "grid" : "nogrid",
                     a.dateLabels ? "dates" : "numbers", categories.join(" ; ")}
      .join(" | ");
}

// The first line is the title parts joined by " / " with the foot, and the second is the
// background and plot style. Then comes one axis line per side in the fixed order left, bottom,
// right, top, and two lines per series. A plot colour that is not valid is written "none".
QStringList Chart(const platform::ChartDescription& d) {
  QStringList lines{"title " + d.title.join(" / ") + " | " + d.foot,
                    QStringList{d.backgroundGradient ? "gradient" : "plain", d.gradientEnd.name(),
                                d.panelColour.name(), d.plotColour.isValid() ? d.plotColour.name() : "none",
                                d.threeD ? "3D" : "2D", d.legend ? "legend" : "nolegend"}
                        .join(" | ")};
  for (platform::AxisSide side :
       {platform::AxisSide::Left, platform::AxisSide::Bottom, platform::AxisSide::Right, platform::AxisSide::Top})
    lines << "axis " + Axis(d.Axis(side));
  for (const platform::SeriesDescription& s : d.series) {
    QStringList colours;
    for (const QColor& c : s.pointColours) colours << c.name();
    // The kind is written as its enum's integer, so reordering that enum changes every expected
    // series line.
    lines << "series " + QStringList{QString::number(static_cast<int>(s.kind)), s.title, s.colour.name(),
                                     s.visible ? "shown" : "hidden", s.gradientBars ? "gradient" : "flat",
                                     s.labels.join(" ; "), colours.join(" ")}
                             .join(" | ");
    lines << "points " + Points(s.points);
  }
  return lines;
}

// A heading line, one line of column positions, then one "row" line per row of values, in the
// description's order.
QStringList Surface(const platform::SurfaceDescription& d) {
  QStringList lines{"surface " + QStringList{d.title, d.xTitle, d.yTitle, d.zTitle}.join(" | ")};
  QStringList columns;
  for (double x : d.columns) columns << Number(x);
  lines << "columns " + columns.join(" ");
  for (const auto& row : d.values) {
    QStringList values;
    for (double y : row) values << Number(y);
    lines << "row " + values.join(" ");
  }
  return lines;
}

}  // namespace

QStringList Shown(QWidget& window) {
  // Children handed to deleteLater are gone before anything is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QStringList lines;
  // Only labels visible relative to the window are read; lists, grids, and surfaces are written
  // whether shown or not.
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisibleTo(&window)) lines << "label " + label->text();
  for (QComboBox* box : window.findChildren<QComboBox*>()) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    lines << "list " + items.join(" ; ") + " | " + box->currentText();
  }
  for (QTableWidget* grid : window.findChildren<QTableWidget*>())
    for (int r = 0; r < grid->rowCount(); ++r) {
      QStringList cells;
      // A cell with no item is written as empty text, the same as an item whose text is empty.
      for (int c = 0; c < grid->columnCount(); ++c) cells << (grid->item(r, c) ? grid->item(r, c)->text() : "");
      lines << "cells " + cells.join(" ; ");
    }
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>())
    if (chart->isVisibleTo(&window)) lines << Chart(chart->Description());
  // Not a QObject class of its own: found by its C++ type.
  for (QWidget* child : window.findChildren<QWidget*>())
    if (auto* surface = dynamic_cast<platform::SurfaceView*>(child)) lines << Surface(surface->Description());
  return lines;
}

namespace {

// One unit in the last decimal a number is written with ("4.22": 0.01);
// none for a whole number or one in exponent form.
double LastDigit(const QString& number) {
  const qsizetype point = number.indexOf('.');
  // With no decimal point there is no last decimal. In exponent form the digits after the point do
  // not give the place of the last digit, so it also counts as none.
  if (point < 0 || number.contains('e', Qt::CaseInsensitive)) return 0.0;
  // The count of characters after the point gives the place: "4.22" has size 4 and its point at 1,
  // so 4 - 1 - 1 = 2 and the unit is 10^-2 = 0.01.
  return std::pow(10.0, -static_cast<double>(number.size() - point - 1));
}

// Equal, numbers to within `tolerance` of the larger (and, for values near
// zero, of one) and a rounding of their last written digit: the words of
// each line compared one by one.
bool Near(const QString& a, const QString& b, double tolerance) {
  if (a == b) return true;
  // With zero tolerance only identical text passes, so the last-digit allowance is off too.
  if (tolerance == 0.0) return false;
  const QStringList x = a.split(' ');
  const QStringList y = b.split(' ');
  // Lines are split on single spaces; a different word count fails at once.
  if (x.size() != y.size()) return false;
  for (qsizetype i = 0; i < x.size(); ++i) {
    if (x[i] == y[i]) continue;
    bool xNumber = false;
    bool yNumber = false;
    const double u = x[i].toDouble(&xNumber);
    const double v = y[i].toDouble(&yNumber);
    // A differing word that is not a number on both sides, such as a title or "auto" against "3",
    // fails the line.
    if (!xNumber || !yNumber) return false;
    // For example, with tolerance 1e-6, "4.22" against "4.2300001" allows 1e-6 × 4.2300001 +
    // max(0.01, 1e-7) ≈ 0.0100042. The difference of 0.0100001 is within that, so the words count
    // as equal.
    const double allowed =
        tolerance * std::max({std::fabs(u), std::fabs(v), 1.0}) + std::max(LastDigit(x[i]), LastDigit(y[i]));
    if (std::fabs(u - v) > allowed) return false;
  }
  return true;
}

}  // namespace

std::string FirstDifference(const QStringList& shown, const QStringList& expected, double tolerance) {
  // Runs to the longer list and writes a missing line as "(none)", so an extra or missing line is
  // reported at its zero-based index. Each side is cut to 300 characters.
  for (qsizetype i = 0; i < std::max(shown.size(), expected.size()); ++i) {
    const QString a = i < shown.size() ? shown[i] : "(none)";
    const QString b = i < expected.size() ? expected[i] : "(none)";
    if (!Near(a, b, tolerance))
      return QString("line %1\n  shown:    %2\n  expected: %3").arg(i).arg(a.left(300), b.left(300)).toStdString();
  }
  return {};
}

// ---------------------------------------------------------------------------
// The windows, opened as the main window opens them.

namespace {

template <class Form>
Window Following(const char* name, void (Tosko98form::*open)(), QPointer<Form> Tosko98form::*slot) {
  // The getter gives the QPointer's raw pointer, which is null once that window was deleted. The
  // setter casts statically to Form, so it must only be handed a Form or null.
  return {name, open, [slot](Tosko98form& main) -> TUpdatingForm* { return (main.*slot).data(); },
          [slot](Tosko98form& main, TUpdatingForm* window) { main.*slot = static_cast<Form*>(window); }};
}

}  // namespace

std::vector<Window> Windows() {
  using M = Tosko98form;
  // The tests see the windows in this order.
  return {Following("TimeSeries", &M::ChartsTimeClick, &M::timeSeriesForm),
          Following("Profiles", &M::ChartsProfileClick, &M::profilesForm),
          Following("Surface", &M::Charts3DProfileClick, &M::surfaceForm),
          Following("Inputs", &M::ViewInputsClick, &M::inputForm),
          Following("Distributions", &M::ChartsDistClick, &M::distForm),
          Following("DirectRunoff", &M::DirectBtnClick, &M::directSeriesForm),
          Following("OrganicLayer", &M::SoilWater1Click, &M::soilWaterSeriesForm),
          Following("MineralLayer", &M::GroundBtnClick, &M::groundSeriesForm),
          Following("LoadsByProcess", &M::byLoadClick, &M::annualLoads1Form),
          Following("LoadsByLandscape", &M::LandLoadBtnClick, &M::annualLoads2Form),
          Following("DailyLoads", &M::Dailyloads1Click, &M::dailyLoadsForm),
          Following("Coefficients", &M::Coefficients1Click, &M::coefficientsForm),
          Following("Statistics", &M::Statistics1Click, &M::statsForm)};
}

namespace {

// The outlet, where the observations are.
const CReach kOutlet("103", "");

}  // namespace

TUpdatingForm* OpenWindow(Tosko98form& main, const Window& w) {
  (main.*w.open)();
  TUpdatingForm* window = w.get(main);
  if (!window) return nullptr;
  window->UpdateReach(kOutlet);
  // Lets the work queued by the reach change run before anything is read.
  QCoreApplication::processEvents();
  return window;
}

QStringList ShownByNewWindow(Tosko98form& main, const Window& w, const std::function<void(TUpdatingForm&)>& place) {
  // Held in a QPointer, so it becomes null rather than dangling if the first window is destroyed
  // meanwhile. Clearing the slot is what lets the open command put up a second window beside the
  // first.
  const QPointer<TUpdatingForm> open = w.get(main);
  w.set(main, nullptr);
  TUpdatingForm* fresh = OpenWindow(main, w);
  QStringList shown;
  if (fresh) {
    if (place) {
      place(*fresh);
      QCoreApplication::processEvents();
    }
    shown = Shown(*fresh);
    // Closing the sub-window frame and flushing deferred deletes disposes of the fresh window
    // before the old pointer goes back. A window without an MDI frame stays open.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(fresh->parentWidget())) frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } else {
    // The failure is recorded but the test goes on, and the returned list is empty.
    ADD_FAILURE() << w.name << " did not open";
  }
  w.set(main, open);
  return shown;
}

}  // namespace formstest
