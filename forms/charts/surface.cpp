/*
 * Draws one in-stream variable as a 3D surface over days and reaches for the stream chosen in a
 * streams-only ReachSelector. The tab bar picks a page of three variables and the radio buttons
 * pick one of them, which sets variable_. DrawSurface reads the results the selector follows, the
 * day window from DayScrollBar and Period, and builds a SurfaceDescription for Chart1. The view
 * scroll bars drive the chart's camera through ViewScrolled. DefaultBtnClick resets them under
 * restoringView_ so the camera is set once. PrintChart renders the chart to an image sized for the
 * printer page.
 */
#include "charts/surface.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "charts/ChartConventions.h"
#include "charts/ChartPrinting.h"
#include "charts/ChartStack.h"
#include "charts/TimeSeries.h"
#include "charts/ReachSelector.h"
#include "app/ResultsLookup.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "app/MainWindowLink.h"
#include "platform/AngledLabel.h"
#include "platform/ChartDates.h"
#include "platform/Services.h"

namespace {

const QString kDay = QStringLiteral("Day");
const QString kDate = QStringLiteral("Date");
const QString kReach = QStringLiteral("Reach");
const QColor kDarkBlue(0, 0, 160);

QScrollBar* ScrollBar(QWidget* parent, const char* name, Qt::Orientation orientation, int minimum, int maximum,
                      int position, int largeStep) {
  auto* bar = new QScrollBar(orientation, parent);
  bar->setObjectName(QString::fromLatin1(name));
  // The range is set before the value: a new QScrollBar's default range would clamp a value such
  // as rotation 300.
  bar->setRange(minimum, maximum);
  bar->setValue(position);
  bar->setPageStep(largeStep);
  return bar;
}

// A row of the view controls: its caption, the scroll bar and the position.
void AddScrollRow(QGridLayout* grid, int row, const QString& caption, QScrollBar* bar) {
  auto* value = new QLabel(QString::number(bar->value()));
  value->setObjectName(bar->objectName() + QStringLiteral("Value"));
  value->setMinimumWidth(28);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The label is the connection's context, so the lambda is dropped if the label is destroyed.
  QObject::connect(bar, &QScrollBar::valueChanged, value, [value](int v) { value->setText(QString::number(v)); });
  grid->addWidget(new QLabel(caption), row, 0);
  grid->addWidget(bar, row, 1);
  grid->addWidget(value, row, 2);
  bar->setMinimumWidth(110);
}

}  // namespace

TSurfaceForm::TSurfaceForm(Workspace& workspace, QWidget* parent, bool openGL) : TUpdatingForm(workspace, parent) {
  setWindowTitle(QStringLiteral("Surface"));
  windowtag::Set(*this, windowtag::Surface);
  setMinimumSize(750, 523);
  resize(900, 630);

  TimeTitle1 = ChartStack::TitleLabel(this, "TimeTitle1");
  TimeTitle2 = ChartStack::TitleLabel(this, "TimeTitle2");
  TimeTitle2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  selector = new ReachSelector(this);
  // Set before any drawing, so the reach controls stay hidden and a chosen stream reports its
  // first reach.
  selector->SetStreamsOnly();
  selector->SetReportReach([this](const CReach& reach) { ReportReach(reach); });
  connect(selector, &ReachSelector::SelectionChanged, this, &TSurfaceForm::DrawSurface);

  TabControl1 = new QTabBar(this);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  TabControl1->addTab(QStringLiteral("Dissolved carbon"));
  TabControl1->addTab(QStringLiteral("Miscellaneous"));
  connect(TabControl1, &QTabBar::currentChanged, this, &TSurfaceForm::SelectTab);

  Chart1 = new platform::SurfaceView(this, openGL);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->setMinimumSize(300, 200);
  // Range 1..1 until DrawSurface knows the run's days; a page step of 5 moves the start day five
  // days.
  DayScrollBar = ScrollBar(this, "DayScrollBar", Qt::Vertical, 1, 1, 1, 5);
  connect(DayScrollBar, &QScrollBar::valueChanged, this, &TSurfaceForm::DrawSurface);
  ProLabel1 = new platform::AngledLabel(this);
  ProLabel1->setObjectName(QStringLiteral("ProLabel1"));
  ProLabel1->SetText(QStringLiteral("Start Day Number "));
  ProLabel1->SetAngle(90);
  ProLabel1->setFont(QFont(QStringLiteral("Arial")));

  DeterminandGroup = new QGroupBox(QStringLiteral("Determinand"), this);
  DeterminandGroup->setObjectName(QStringLiteral("DeterminandGroup"));
  RadioButton1 = new QRadioButton(DeterminandGroup);
  RadioButton2 = new QRadioButton(DeterminandGroup);
  RadioButton3 = new QRadioButton(DeterminandGroup);
  auto* radios = new QVBoxLayout(DeterminandGroup);
  int k = 0;
  for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3}) {
    radio->setObjectName(QStringLiteral("RadioButton%1").arg(++k));
    radios->addWidget(radio);
    // Only a user's click: code checks the buttons with their signals blocked.
    connect(radio, &QRadioButton::clicked, this, [this, radio] { RadioButtonClick(radio); });
  }

  ViewGroup = new QGroupBox(QStringLiteral("3D View Controls"), this);
  ViewGroup->setObjectName(QStringLiteral("ViewGroup"));
  const platform::SurfaceCamera opening;
  RotationScroll = ScrollBar(ViewGroup, "RotationScroll", Qt::Horizontal, 270, 360, opening.rotation, 10);
  ElevationScroll = ScrollBar(ViewGroup, "ElevationScroll", Qt::Horizontal, 270, 360, opening.elevation, 10);
  ZoomScroll = ScrollBar(ViewGroup, "ZoomScroll", Qt::Horizontal, 1, 500, opening.zoom, 10);
  auto* view = new QGridLayout(ViewGroup);
  AddScrollRow(view, 0, QStringLiteral("Rotation"), RotationScroll);
  AddScrollRow(view, 1, QStringLiteral("Elevation"), ElevationScroll);
  AddScrollRow(view, 2, QStringLiteral("Zoom %"), ZoomScroll);

  OffsetGroup = new QGroupBox(QStringLiteral("Offset"), this);
  OffsetGroup->setObjectName(QStringLiteral("OffsetGroup"));
  HOffScroll = ScrollBar(OffsetGroup, "HOffScroll", Qt::Horizontal, -500, 500, opening.horizontalOffset, 36);
  VOffScroll = ScrollBar(OffsetGroup, "VOffScroll", Qt::Horizontal, -500, 500, opening.verticalOffset, 36);
  auto* offset = new QGridLayout(OffsetGroup);
  AddScrollRow(offset, 0, QStringLiteral("Horizontal"), HOffScroll);
  AddScrollRow(offset, 1, QStringLiteral("Vertical"), VOffScroll);
  for (QScrollBar* bar : {RotationScroll, ElevationScroll, ZoomScroll, HOffScroll, VOffScroll})
    connect(bar, &QScrollBar::valueChanged, this, &TSurfaceForm::ViewScrolled);

  DefaultBtn = new QPushButton(QStringLiteral("Defaults"), this);
  DefaultBtn->setObjectName(QStringLiteral("DefaultBtn"));
  connect(DefaultBtn, &QPushButton::clicked, this, &TSurfaceForm::DefaultBtnClick);

  auto* titles = new QHBoxLayout;
  titles->addWidget(TimeTitle1, 1);
  titles->addWidget(selector->streamBox);
  titles->addWidget(TimeTitle2, 1);
  auto* chartRow = new QHBoxLayout;
  chartRow->setSpacing(2);
  chartRow->addWidget(Chart1, 1);
  chartRow->addWidget(ProLabel1);
  chartRow->addWidget(DayScrollBar);
  auto* offsetColumn = new QVBoxLayout;
  offsetColumn->addWidget(OffsetGroup);
  offsetColumn->addWidget(DefaultBtn, 0, Qt::AlignRight);
  offsetColumn->addStretch(1);
  auto* controls = new QHBoxLayout;
  controls->addWidget(DeterminandGroup);
  controls->addWidget(ViewGroup, 1);
  controls->addLayout(offsetColumn, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  layout->addLayout(titles);
  layout->addWidget(TabControl1);
  layout->addLayout(chartRow, 1);
  layout->addLayout(controls);

  // Last, because it ends in DrawSurface, which needs every control built above.
  SelectTab(0);
}

TSurfaceForm::~TSurfaceForm() = default;

void TSurfaceForm::SelectTab(int tab) {
  // Only the two tabs added above exist.
  if (tab < 0 || tab > 1) return;
  if (TabControl1->currentIndex() != tab) {
    // Blocked so that setting the tab here does not re-enter SelectTab through currentChanged.
    QSignalBlocker block(TabControl1);
    TabControl1->setCurrentIndex(tab);
  }
  QRadioButton* radios[3] = {RadioButton1, RadioButton2, RadioButton3};
  for (int r = 0; r < 3; ++r) {
    // The tag is 1-based, so its variable is at tag - 1.
    const int tag = TTimeSeriesForm::kPageTags[tab][r];
    radios[r]->setText(TTimeSeriesForm::Variables()[static_cast<std::size_t>(tag - 1)].name);
    QSignalBlocker block(radios[r]);
    radios[r]->setChecked(r == 0);
  }
  // A null sender maps to the first button, which was just checked.
  RadioButtonClick(nullptr);
}

void TSurfaceForm::RadioButtonClick(QRadioButton* sender) {
  // Any sender other than buttons 2 and 3, null included, counts as button 1.
  const int r = sender == RadioButton2 ? 1 : sender == RadioButton3 ? 2 : 0;
  variable_ = TTimeSeriesForm::kPageTags[TabControl1->currentIndex()][r];
  DrawSurface();
}

void TSurfaceForm::ViewScrolled() {
  // Set while DefaultBtnClick moves the bars, so the camera is not set from a half-updated set of
  // five values.
  if (restoringView_) return;
  Chart1->SetCamera(platform::SurfaceCamera{RotationScroll->value(), ElevationScroll->value(), ZoomScroll->value(),
                                            HOffScroll->value(), VOffScroll->value()});
}

void TSurfaceForm::DefaultBtnClick() {
  const platform::SurfaceCamera& d = kDefaultView;
  {
    // The bars' signals are not blocked: the value shown beside each bar follows it.
    const QScopedValueRollback<bool> restoring(restoringView_, true);
    for (auto [bar, value] : {std::pair{RotationScroll, d.rotation}, std::pair{ElevationScroll, d.elevation},
                              std::pair{ZoomScroll, d.zoom}, std::pair{HOffScroll, d.horizontalOffset},
                              std::pair{VOffScroll, d.verticalOffset}})
      bar->setValue(value);
  }
  // One camera change, with all five default values.
  Chart1->SetCamera(d);
}

void TSurfaceForm::UpdateReach(const CReach& reach) {
  selector->FollowResults(workspace);
  selector->FollowReach(reach);
}

void TSurfaceForm::showEvent(QShowEvent* event) {
  TUpdatingForm::showEvent(event);
  if (MainWindowLink* main = workspace.mainWindow) main->ChildWindowShown();
  // Draws on each show, with the results and options as they are then.
  DrawSurface();
}

void TSurfaceForm::Redraw() { DrawSurface(); }

int TSurfaceForm::Period() const {
  return workspace.axisLimits.surfacePeriod;
}

void TSurfaceForm::DrawSurface() {
  // Brings the selector up to date first, so the stream, reach and results read below belong
  // together.
  selector->FollowResults(workspace);
  const ChartSettings settings = ReadChartSettings(workspace);
  // Days of the results shown, never of a parameter set loaded since.
  const int days = resultslookup::Days(selector->Results());
  int period = Period();
  // A negative period or one longer than the run shows the whole run.
  if (period > days || period < 0) period = days;

  // The last start day leaves a whole period up to the run's last day.
  {
    // Blocked so a value clamped by the new range does not call DrawSurface again from inside
    // itself.
    QSignalBlocker block(DayScrollBar);
    // With 365 days and a period of 30, start days run from 1 to 336; start day 336 shows days 336
    // to 365.
    DayScrollBar->setRange(1, std::max(1, days - period + 1));
  }
  // The bar is 1-based; firstDay_ and endDay_ are 0-based indexes, endDay_ exclusive.
  firstDay_ = DayScrollBar->value() - 1;
  endDay_ = std::min(firstDay_ + period, days);

  TimeTitle1->setText(selector->StreamTitle());
  // Without available results the right title names the reach instead of the day range.
  if (!resultslookup::Available(selector->Results()) && selector->HasReach())
    TimeTitle2->setText(resultslookup::ReachTitle(nullptr, selector->Reach().id));
  else
    TimeTitle2->setText(QStringLiteral("Day %1 to Day %2").arg(firstDay_ + 1).arg(endDay_));

  const TTimeSeriesForm::Variable& shown = TTimeSeriesForm::Variables()[static_cast<std::size_t>(variable_ - 1)];
  platform::SurfaceDescription description;
  description.title = shown.name;
  description.yTitle = shown.unit;
  description.xTitle = settings.dates ? kDate : kDay;
  description.zTitle = kReach;
  description.rowLines = true;
  description.xDates = settings.dates;
  description.xDateFormat = chartconv::kDateLabels;
  description.low = kDarkBlue;
  description.high = QColor(Qt::red);
  // The current camera is kept so that redrawing does not reset the view.
  description.camera = Chart1->Description().camera;

  const dateCl::Date start = resultslookup::RunStart(selector->Results(), workspace.parSet.get());
  const double firstX = settings.dates ? platform::ChartDay(start) : 0.0;
  // With dates, x is the start date's chart day plus the day index; otherwise it is the day index
  // alone. Days 10 to 12 give x, x+1 and x+2, or 10, 11 and 12.
  for (int i = firstDay_; i < endDay_; ++i) description.columns.push_back(firstX + i);

  const CStream& stream = selector->Stream();
  for (std::size_t n = 0; n < stream.reaches.size(); ++n) {
    // Rows are reach positions from 1, upstream first as the stream lists them.
    description.rows.push_back(static_cast<double>(n + 1));
    const auto row = resultslookup::ReachDailyRow(resultslookup::FindSet(selector->Results(), stream.reaches[n].id),
                                                  variable_ - 1);
    std::vector<double> values;
    values.reserve(description.columns.size());
    // A results row shorter than the window gives that reach fewer values than there are columns.
    for (int i = firstDay_; i < endDay_ && static_cast<std::size_t>(i) < row.size(); ++i)
      values.push_back(row[static_cast<std::size_t>(i)]);
    description.values.push_back(std::move(values));
  }
  Chart1->SetDescription(description);
}

bool TSurfaceForm::PrintChart() {
  ChartPage page;
  page.rows = 1;
  page.columns = 1;
  page.leftTitle = TimeTitle1->text();
  page.rightTitle = TimeTitle2->text();
  page.documentName = kDocumentName;
  page.cells.push_back([this](QPainter& painter, const QRect& target) {
    // Rendered at screen resolution for the rectangle's size, so that its
    // texts print at their screen size.
    const double scale = std::max(1, painter.device()->logicalDpiX()) / 96.0;
    // Kept at least 1 by 1 so the render size is never empty.
    const QSize size((target.size() / scale).expandedTo(QSize(1, 1)));
    const QImage image = Chart1->RenderImage(size);
    if (!image.isNull()) {
      painter.drawImage(target, image);
    } else {
      // When no image can be rendered, the chart's notice text is printed in its place.
      painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, Chart1->Notice());
    }
  });
  return PrintChartPage(*platform::services().printer, page, ReadChartSettings(workspace));
}
