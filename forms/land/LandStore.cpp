/*
 * Shows one daily store of the calibration results (direct runoff, organic or mineral layer) for
 * the selected reach on three aligned charts, with one line per landscape unit, red point series
 * for matching observations, and a legend panel of check boxes that hide units. Each store is
 * described by a static LandStoreTable whose page tag triples pick which tables the three charts
 * show. DrawCharts records its inputs in shown_, rebuilds or recolours the legend, then describes
 * each chart in turn. InputsChanged compares a fresh snapshot against shown_. The hidden_ flags
 * are shared by the legend boxes and each chart's unit series.
 */
#include "land/LandStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "CObsContainer.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "ObsVariables.h"
#include "app/ResultsLookup.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "charts/ChartInputs.h"
#include "charts/ChartStack.h"
#include "charts/ReachSelector.h"
#include "land/LandscapeLegend.h"
#include "platform/ChartDates.h"
#include "platform/ChartDescription.h"
#include "platform/ChartView.h"
#include "platform/FileEncoding.h"

namespace {

// Panel colour behind every chart of the window.
const QColor kSilver(192, 192, 192);
// The designed 2 by 2 pointer is measured from its centre: about 5 pixels across.
constexpr double kObservedMarkerSize = 5.0;

// Cycled through by observation set number via ObservedMarker: nine shapes, so the tenth set
// starts again at the square.
constexpr platform::MarkerShape kObservedMarkers[] = {
    platform::MarkerShape::Square,        platform::MarkerShape::Circle, platform::MarkerShape::Triangle,
    platform::MarkerShape::DownTriangle,  platform::MarkerShape::Cross,  platform::MarkerShape::DiagonalCross,
    platform::MarkerShape::Star,          platform::MarkerShape::Diamond, platform::MarkerShape::SmallDot};

// Chart titles indexed by table tag for both soil layers; kLayerUnits gives the axis title at the
// same index, so the two lists must stay the same length and order.
const QStringList kLayerTitles = {QStringLiteral("Discharge"), QStringLiteral("SOC fast pool"), QStringLiteral("DOC"),
                                  QStringLiteral("DIC"),       QStringLiteral("Volume"),        QStringLiteral("SOC slow pool")};
// Stores and flows are per km² of landscape unit, not of the sub-catchment.
const QString kFlowPerArea = QStringLiteral("m³/s per km²");
const QString kVolumePerArea = QStringLiteral("m³ / km²");
const QString kCarbonPerArea = QStringLiteral("kg C / km²");
// The DOC and DIC tables are concentrations, so only they are not per km².
const QStringList kLayerUnits = {kFlowPerArea,   kCarbonPerArea, QStringLiteral("mg / l"), QStringLiteral("mg / l"),
                                 kVolumePerArea, kCarbonPerArea};

// The largest value of one table of the store over every reach, unit and day
// of the results, from 0, in single precision as the charts' maxima are;
// results that do not hold the store give none.
float LargestStoreValue(const CResultsGroup* group, const LandStoreTable& store, int table) {
  // Starting at 0 means the result is never below zero, and a missing group or store gives 0.
  float m = 0.0f;
  if (!group || !group->Holds(store.kind)) return m;
  for (const auto& [id, set] : group->sets) {
    // The store member pointer selects this set's vector of tables for the window's store.
    const std::vector<CBaseSeries>& tables = (*set).*(store.store);
    // A set that lacks the requested table is skipped rather than ending the search.
    if (table < 0 || static_cast<std::size_t>(table) >= tables.size()) continue;
    const CBaseSeries& t = tables[static_cast<std::size_t>(table)];
    // Only rows up to the group's landscape unit count are read from each table.
    for (int u = 0; u < group->landscapeUnitCount; ++u)
      for (double v : resultslookup::Row(t, u)) m = std::max(m, static_cast<float>(v));
  }
  return m;
}

}  // namespace

// Two pages, PDC and DOC. Their tag triples {0,3,1} and {0,3,2} index the four titles, giving
// discharge, volume, then PDC or DOC. Only tags 0 and 1 have observation codes; a 0 code draws no
// observations for that chart.
const LandStoreTable& TLandStoreForm::DirectRunoff() {
  static const LandStoreTable table{
      QStringLiteral("Direct runoff results"),
      &CResultsSet::directRunoffDaily,
      resultfile::Kind::kDirectRunoff,
      {QStringLiteral("PDC"), QStringLiteral("DOC")},
      {{{0, 3, 1}, {0, 3, 2}}},
      {QStringLiteral("Discharge"), QStringLiteral("PDC"), QStringLiteral("DOC"), QStringLiteral("Volume")},
      {kFlowPerArea, kCarbonPerArea, kCarbonPerArea, kVolumePerArea},
      {obs::kDirectFlow, obs::kDirectPdc, 0, 0},
      true,
      QSize(650, 625),
      QStringLiteral("DirectTitle1"),
      QStringLiteral("DirectTitle2"),
      QStringLiteral("DirectReachCombo")};
  // A function-local static is built once on first call, and the form keeps only a reference to it
  // in table_, so it outlives every window.
  return table;
}

// Dissolved shows discharge, DOC and DIC (tags 0, 2, 3); Solid shows discharge and the two SOC
// pools (tags 0, 1, 5). Volume (tag 4) is on neither page.
const LandStoreTable& TLandStoreForm::OrganicLayer() {
  static const LandStoreTable table{QStringLiteral("Organic layer results"),
                                    &CResultsSet::organicLayerDaily,
                                    resultfile::Kind::kOrganicLayer,
                                    {QStringLiteral("Dissolved"), QStringLiteral("Solid")},
                                    {{{0, 2, 3}, {0, 1, 5}}},
                                    kLayerTitles,
                                    kLayerUnits,
                                    {obs::kOrganicFlow, obs::kOrganicSoc, obs::kOrganicDoc, obs::kOrganicDic, 0, 0},
                                    true,
                                    QSize(650, 530),
                                    QStringLiteral("SoilTitle1"),
                                    QStringLiteral("SoilTitle2"),
                                    QStringLiteral("SoilReachCombo")};
  return table;
}

// Same pages as the organic layer, with its own observation codes. Observations are not clipped to
// the run's period, and the widgets take the direct-runoff object names.
const LandStoreTable& TLandStoreForm::MineralLayer() {
  static const LandStoreTable table{QStringLiteral("Mineral layer results"),
                                    &CResultsSet::mineralLayerDaily,
                                    resultfile::Kind::kMineralLayer,
                                    {QStringLiteral("Dissolved"), QStringLiteral("Solid")},
                                    {{{0, 2, 3}, {0, 1, 5}}},
                                    kLayerTitles,
                                    kLayerUnits,
                                    {obs::kMineralFlow, obs::kMineralSoc, obs::kMineralDoc, obs::kMineralDic, 0, 0},
                                    false,
                                    QSize(650, 625),
                                    QStringLiteral("DirectTitle1"),
                                    QStringLiteral("DirectTitle2"),
                                    QStringLiteral("DirectReachCombo")};
  return table;
}

// Boxes are placed in unit order on the grid that landlegend::Lay computes, so box i belongs to
// unit i.
LegendPlacement TLandStoreForm::PlaceLegend(int legendWidth, int units, int itemWidth) {
  // The landscape-unit legends' one rule: a legend narrower than one item
  // still lays its boxes out, one a row.
  const landlegend::Grid grid = landlegend::Lay(legendWidth, itemWidth, units, kLegendRowHeight);
  LegendPlacement placement;
  placement.columns = grid.columns;
  placement.height = grid.height;
  for (int i = 0; i < units; ++i) placement.boxes.push_back(landlegend::ItemTopLeft(grid, i, kLegendRowHeight));
  return placement;
}

// Negative numbers count as set 0; for example, set 9 wraps to the square and set 11 gives the
// triangle.
int TLandStoreForm::ObservedMarker(int set) {
  return std::max(set, 0) % static_cast<int>(std::size(kObservedMarkers));
}

TLandStoreForm::TLandStoreForm(const LandStoreTable& table, Workspace& workspace, QWidget* parent)
    : ChartWindow(workspace, parent), table_(table), tags_(table.pageTags[0]) {
  setWindowTitle(table_.caption);
  windowtag::Set(*this, windowtag::LandStore);
  resize(900, 630);
  if (!table_.minimumSize.isEmpty()) setMinimumSize(table_.minimumSize);

  Title1 = ChartStack::TitleLabel(this, table_.title1Name);
  Title2 = ChartStack::TitleLabel(this, table_.title2Name);
  Title2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  selector = new ReachSelector(this);
  selector->reachBox->setObjectName(table_.reachBoxName);
  selector->numberCaption->setText(QStringLiteral("Select sub-catchment by number"));
  selector->nameCaption->setText(QStringLiteral("Select sub-catchment by name"));
  // Three charts, matching the three tags in each page triple.
  TabControl1 = new ChartStack(table_.tabs, 3, this, table_.caption);
  // Settings are read from the workspace each time the stack asks, never cached here.
  TabControl1->SetSettingsSource([this] { return ReadChartSettings(this->workspace); });
  // Aligned plots keep one day at one x across the three charts.
  TabControl1->SetAlignedPlots(true);  // one day at one x on the three charts
  Chart1 = TabControl1->Chart(0);
  Chart2 = TabControl1->Chart(1);
  Chart3 = TabControl1->Chart(2);
  LandLegend = new QFrame(this);
  LandLegend->setObjectName(QStringLiteral("LandLegend"));
  LandLegend->setFrameStyle(QFrame::Panel | QFrame::Raised);
  LandLegend->setLineWidth(2);

  QVBoxLayout* layout = ChartStack::ArrangeWindow(this, Title1, selector->streamBox, Title2, TabControl1);
  layout->addWidget(LandLegend);
  layout->addWidget(selector->BuildBottomBar());
  // Only the mineral layer window has a smallest size; the others may be
  // made as small as the user likes.
  if (table_.minimumSize.isEmpty()) layout->setSizeConstraint(QLayout::SetNoConstraint);

  // Any change of reach or stream in the selector redraws all three charts.
  selector->SetReportReach([this](const CReach& reach) { ReportReach(reach); });
  connect(selector, &ReachSelector::SelectionChanged, this, &TLandStoreForm::Redraw);
  connect(TabControl1, &ChartStack::TabChanged, this, &TLandStoreForm::SelectPage);

  // Only the charts are drawn here; the legend is laid out against the real width in showEvent and
  // resizeEvent.
  DrawCharts();
}

TLandStoreForm::~TLandStoreForm() = default;

void TLandStoreForm::SelectPage(int page) {
  // Only two pages exist, so other indexes are ignored.
  if (page < 0 || page > 1) return;
  if (TabControl1->Page() != page) {
    // Blocking the tab bar's signals stops setting the page from code from re-entering SelectPage
    // through TabChanged.
    QSignalBlocker block(TabControl1->Tabs());
    TabControl1->Tabs()->setCurrentIndex(page);
  }
  // The page's tags decide which tables, titles and observation codes the charts use on the
  // redraw.
  tags_ = table_.pageTags[static_cast<std::size_t>(page)];
  Redraw();
}

void TLandStoreForm::UpdateReach(const CReach& reach) {
  // Results are followed first, so the reach is looked up in the current results.
  selector->FollowResults(workspace);
  selector->FollowReach(reach);
}

QStringList TLandStoreForm::UnitNames() const {
  // The results' own units: a parameter set loaded or edited since the run
  // may have others. Names come from the parameter set while it has them.
  const CResultsGroup* results = selector->Results();
  // No units when the results are unavailable; a negative count also gives none.
  const int units = resultslookup::Available(results) ? std::max(results->landscapeUnitCount, 0) : 0;
  static const std::vector<std::string> kNone;
  const std::vector<std::string>& shortNames = workspace.parSet ? workspace.parSet->landscapeShortNames : kNone;
  QStringList names;
  for (int u = 0; u < units; ++u) {
    const auto i = static_cast<std::size_t>(u);
    // For example, three units and two short names give the two names, then "3".
    names << (i < shortNames.size() ? platform::FromFileText(shortNames[i]) : QString::number(u + 1));
  }
  return names;
}

// A snapshot of everything the charts depend on. It holds the address of every observation set and
// each of its items, so loading or removing either shows up as a change.
TLandStoreForm::Shown TLandStoreForm::Current() const {
  Shown s;
  s.calibration = workspace.calibrationResults.get();
  s.available = resultslookup::Available(s.calibration);
  for (const auto& [name, set] : workspace.observedData.sets) {
    s.observed.push_back(&set);
    for (const auto& item : set.items) s.observed.push_back(item.get());
  }
  s.settings = ReadChartSettings(workspace);
  std::vector<QString> titles;
  for (int tag : tags_) titles.push_back(table_.chartTitles.value(tag));
  s.userMaxima = ChartInputs::UserMaxima(workspace, this, titles);
  return s;
}

void TLandStoreForm::showEvent(QShowEvent* event) {
  // Laid out before the base show so the legend has its height when first shown.
  LayoutLegend();
  ChartWindow::showEvent(event);
}

bool TLandStoreForm::InputsChanged() const {
  Shown now = Current();
  // Unit names are added outside Current exactly as DrawCharts does, so the comparison with shown_
  // is like for like.
  now.unitNames = UnitNames();
  return !(now == shown_);
}

void TLandStoreForm::resizeEvent(QResizeEvent* event) {
  TUpdatingForm::resizeEvent(event);
  LayoutLegend();
}

void TLandStoreForm::Redraw() { DrawCharts(); }

void TLandStoreForm::DrawCharts() {
  selector->FollowResults(workspace);
  shown_ = Current();
  shown_.unitNames = UnitNames();

  const std::string& reachId = selector->Reach().id;
  // No set when there is no reach or the results are unavailable; the unit lines are then drawn
  // empty.
  const CResultsSet* set = selector->HasReach() && shown_.available
                               ? resultslookup::FindSet(selector->Results(), reachId, table_.kind)
                               : nullptr;
  Title1->setText(selector->StreamTitle());
  if (selector->HasReach())
    Title2->setText(resultslookup::ReachTitle(set, reachId));
  else
    Title2->clear();

  // Every chart and the legend start the colour sequence afresh, so a unit
  // has one colour throughout the window.
  const std::vector<QColor> colours = landlegend::UnitColours(static_cast<int>(shown_.unitNames.size()));
  // Must run before BuildChart: it resizes hidden_ to the unit count, and BuildChart reads hidden_
  // for every colour.
  UpdateLegend(shown_.unitNames, colours);

  // Days and start from the results shown, never from a parameter set loaded
  // since; a run that did not complete keeps its period, where the
  // observations stand.
  const int days = resultslookup::Days(selector->Results());
  // Without a set, the start comes from the results, with the parameter set passed along.
  const dateCl::Date start = set ? set->startDate : resultslookup::RunStart(selector->Results(), workspace.parSet.get());
  for (int k = 0; k < 3; ++k) BuildChart(k, set, start, days, colours);
}

void TLandStoreForm::BuildChart(int k, const CResultsSet* set, const dateCl::Date& start, int days,
                                const std::vector<QColor>& colours) {
  const ChartSettings& settings = shown_.settings;
  // The chart's position picks its tag from the current page's triple.
  const int tag = tags_[static_cast<std::size_t>(k)];
  platform::ChartDescription description;
  chartconv::ApplyAppearance(description, settings, table_.chartTitles.value(tag), table_.axisTitles.value(tag));
  chartconv::ApplyDailyAxis(description, settings, start, days);
  if (!settings.dates) {
    // Day numbers: the axis takes in whatever is drawn, observations too.
    description.bottom.minimum.reset();
    description.bottom.maximum.reset();
  }
  description.gradientEnd = settings.colour ? chartconv::kLightBlue : chartconv::kGray;
  description.panelColour = kSilver;
  description.legend = false;  // the legend panel under the charts names the units

  // Absolute maxima use the largest value over every reach, so the axis stays the same when
  // another reach is chosen. Otherwise a user maximum applies by chart position when one is set.
  if (settings.absoluteMaximums) {
    // Only a completed run's values of a kind the group holds set it;
    // without them the axis scales itself to the observations.
    const CResultsGroup* results = selector->Results();
    if (shown_.available && results && results->Holds(table_.kind))
      description.left.maximum = LargestStoreValue(results, table_, tag);
  } else if (static_cast<std::size_t>(k) < shown_.userMaxima.size() && shown_.userMaxima[static_cast<std::size_t>(k)]) {
    description.left.maximum = shown_.userMaxima[static_cast<std::size_t>(k)];
  }

  // Stays null when there is no set or the tag is beyond its tables; every unit still gets a
  // series, just without points.
  const CBaseSeries* table = nullptr;
  if (set) {
    const std::vector<CBaseSeries>& tables = (*set).*table_.store;
    if (tag >= 0 && static_cast<std::size_t>(tag) < tables.size()) table = &tables[static_cast<std::size_t>(tag)];
  }
  const double firstX = chartconv::DailyFirstX(settings.dates, start);
  for (std::size_t u = 0; u < colours.size(); ++u) {
    platform::SeriesDescription s;
    s.kind = platform::SeriesKind::FastLine;
    s.title = shown_.unitNames.value(static_cast<qsizetype>(u));
    s.colour = colours[u];
    s.lineWidth = 1.0;
    // hidden_ is indexed by unit, which is valid because UpdateLegend sized it to the same count
    // as colours.
    s.visible = !hidden_[u];
    s.showInLegend = false;
    if (table) s.points = chartconv::DailyPoints(resultslookup::Row(*table, static_cast<int>(u)), firstX, days);
    description.series.push_back(std::move(s));
  }

  // One point series per observation set loaded now, in name order, so a set
  // loaded after the window opened has its own series like the others.
  const int code = static_cast<std::size_t>(tag) < table_.observedCodes.size()
                       ? table_.observedCodes[static_cast<std::size_t>(tag)]
                       : 0;
  // The run's span in chart days; with zero days it is just the start day.
  const double first = platform::ChartDay(start), last = first + days;
  int number = 0;
  for (const auto& [name, obs] : workspace.observedData.sets) {
    platform::SeriesDescription s;
    s.kind = platform::SeriesKind::Point;
    // Every set advances the number, even one with no matching points, so a set keeps its title
    // and marker by its place in name order.
    s.title = kObservedTitle + QString::number(number + 1);
    s.colour = Qt::red;
    s.markerSize = kObservedMarkerSize;
    s.marker = kObservedMarkers[ObservedMarker(number)];
    ++number;
    if (settings.plotObserved && selector->HasReach() && code != 0) {
      for (const auto& item : obs.items) {
        // Items are matched on both the reach id and the observation type code of this chart's
        // tag.
        if (item->GetName() != selector->Reach().id || item->GetType() != code) continue;
        // Uses the shorter of the date and value lists, so mismatched lengths never read past
        // either.
        const std::size_t n = std::min(item->dates.size(), item->values.size());
        for (std::size_t i = 0; i < n; ++i) {
          const double day = platform::ChartDay(item->dates[i]);
          if (table_.observedWithinRun && (day < first || day > last)) continue;
          s.points.append(QPointF(chartconv::DailyX(settings.dates, start, item->dates[i]), item->values[i]));
        }
      }
    }
    // Only sets that drew something are listed.
    s.showInLegend = !s.points.isEmpty();
    description.series.push_back(std::move(s));
  }
  // For example, 365 run days and an observation at day 400 give an axis from 1 to 400; an
  // observation before day 1 lowers the minimum.
  if (!settings.dates && !table && days > 0) {
    // Day numbers without a line to scale to: the run's days, and any
    // observation drawn beyond them.
    double lo = 1.0, hi = days;
    for (const platform::SeriesDescription& s : description.series)
      for (const QPointF& p : s.points) lo = std::min(lo, p.x()), hi = std::max(hi, p.x());
    description.bottom.minimum = lo;
    description.bottom.maximum = hi;
  }
  TabControl1->Chart(k)->SetDescription(description);
}

void TLandStoreForm::UpdateLegend(const QStringList& names, const std::vector<QColor>& colours) {
  // Growing keeps existing flags and makes new units visible; shrinking drops the flags of units
  // past the end.
  hidden_.resize(static_cast<std::size_t>(names.size()), false);
  bool same = boxes_.size() == static_cast<std::size_t>(names.size());
  // Boxes are compared by text and count only, so a unit's colour change alone does not rebuild
  // them.
  for (std::size_t u = 0; same && u < boxes_.size(); ++u) same = boxes_[u]->text() == names[static_cast<qsizetype>(u)];
  if (!same) {
    // Made again only when the results' units or their names changed; a
    // unit keeps its box's state by its place.
    for (QCheckBox* box : boxes_) delete box;
    boxes_.clear();
    int widest = 0;
    for (qsizetype u = 0; u < names.size(); ++u) {
      auto* box = new QCheckBox(names[u], LandLegend);
      QFont bold = box->font();
      bold.setBold(true);
      box->setFont(bold);
      box->setChecked(!hidden_[static_cast<std::size_t>(u)]);
      // Each box is as wide as its bold name plus 25 pixels for the check indicator and spacing.
      box->setFixedWidth(QFontMetrics(bold).horizontalAdvance(names[u]) + 25);
      widest = std::max(widest, box->width());
      const int unit = static_cast<int>(u);
      connect(box, &QCheckBox::toggled, this, [this, unit](bool checked) { DailyCheckClick(unit, checked); });
      box->show();
      boxes_.push_back(box);
    }
    // Every grid cell is as wide as the widest box plus 16 pixels.
    legendItemWidth_ = widest + 16;
    LayoutLegend();
  }
  // Colours are applied on every draw, whether or not the boxes were rebuilt.
  for (std::size_t u = 0; u < boxes_.size(); ++u) {
    QPalette palette = boxes_[u]->palette();
    palette.setColor(QPalette::WindowText, colours[u]);
    boxes_[u]->setPalette(palette);
  }
}

void TLandStoreForm::LayoutLegend() {
  // The legend spans the window's width less the margin on each side.
  const int legendWidth = width() - 2 * ChartStack::kWindowMargin;
  const LegendPlacement placement = PlaceLegend(legendWidth, static_cast<int>(boxes_.size()), legendItemWidth_);
  legendColumns_ = placement.columns;
  LandLegend->setFixedHeight(placement.height);
  for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->move(placement.boxes[i]);
}

void TLandStoreForm::DailyCheckClick(int unit, bool checked) {
  // A unit index outside the flags, such as one from a box being replaced, is ignored.
  if (unit < 0 || static_cast<std::size_t>(unit) >= hidden_.size()) return;
  hidden_[static_cast<std::size_t>(unit)] = !checked;
  // A full redraw also re-checks the results and observations, not just this unit's visibility.
  DrawCharts();
}

std::vector<AxisLimitWindow::Chart> TLandStoreForm::LimitCharts() const {
  std::vector<Chart> charts;
  for (int k = 0; k < 3; ++k) {
    const platform::ChartView* view = TabControl1->Chart(k);
    // The left-axis range is the one described to the view, which may be unset when the axis
    // scales itself.
    const auto [minimum, maximum] = view->DescribedRange(platform::AxisSide::Left);
    charts.push_back({table_.chartTitles.value(ChartTag(k)), view->Description().title.value(0), minimum, maximum});
  }
  return charts;
}
