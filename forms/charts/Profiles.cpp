#include "charts/Profiles.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "CParSet.h"
#include "CResultsSet.h"
#include "app/ResultsLookup.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "charts/ChartStack.h"
#include "charts/ReachSelector.h"
#include "platform/ChartDates.h"
#include "platform/ChartDescription.h"
#include "platform/WholeNumberBox.h"

namespace {

const QString kProfilesFor = QStringLiteral("Profiles for ");
const QString kProfilesForDay = QStringLiteral("Profiles for Day ");
const QString kPositionTitle = QStringLiteral("Reach position (upstream first)");
constexpr int kMostPositionLabels = 12;
constexpr double kReachMarker = 5.0;
// The day selector's ticks.
constexpr int kDayTickInterval = 10;

}  // namespace

TProfilesForm::TProfilesForm(Workspace& workspace, QWidget* parent)
    : InStreamChartWindow(workspace, parent, kCaption, kDocumentName, kZoomedDocumentName) {
  windowtag::Set(*this, windowtag::Profiles);
  setMinimumSize(727, 625);
  resize(900, 630);

  // The window shows whole streams: a stream chosen in its box moves the
  // tool to the stream's first reach, and the tool's reach is not told back.
  selector->SetStreamsOnly();
  TabControl1->SetPositionReadout(true);

  ProLabel1 = new QLabel(QStringLiteral("Select day by number"), this);
  ProLabel1->setObjectName(QStringLiteral("ProLabel1"));
  ReachTrackBar = new QSlider(Qt::Horizontal, this);
  ReachTrackBar->setObjectName(QStringLiteral("ReachTrackBar"));
  ReachTrackBar->setTickPosition(QSlider::TicksBelow);
  ReachTrackBar->setTickInterval(kDayTickInterval);
  ReachTrackBar->setPageStep(kDayTickInterval);
  ReachTrackBar->setMinimumWidth(336);
  ReachTrackBar->setRange(1, 1);
  // A letter typed into it does nothing; a number it cannot take is refused.
  ReachEdit = new platform::WholeNumberBox(this);
  ReachEdit->setObjectName(QStringLiteral("ReachEdit"));
  ReachEdit->setRange(1, 1);
  ReachEdit->setMinimumWidth(64);
  ReachEdit->setAlignment(Qt::AlignRight);

  auto* days = new QGridLayout;
  days->setContentsMargins(8, 2, 8, 4);
  days->setHorizontalSpacing(6);
  days->setVerticalSpacing(2);
  days->addWidget(ProLabel1, 0, 0, 1, 2, Qt::AlignHCenter);
  days->addWidget(ReachTrackBar, 1, 0);
  days->addWidget(ReachEdit, 1, 1);
  days->setColumnStretch(2, 1);
  ArrangeCharts()->addLayout(days);

  // Only a user's action reaches these: code sets the controls with their
  // signals blocked.
  connect(ReachTrackBar, &QSlider::valueChanged, this, &TProfilesForm::DayChosen);
  connect(ReachEdit, &QSpinBox::valueChanged, this, &TProfilesForm::DayChosen);

  DrawProfiles();
}

TProfilesForm::~TProfilesForm() = default;

int TProfilesForm::Day() const { return ReachTrackBar->value(); }

void TProfilesForm::DayChosen(int day) {
  {
    QSignalBlocker blockTrack(ReachTrackBar);
    QSignalBlocker blockNumber(ReachEdit);
    ReachTrackBar->setValue(day);
    ReachEdit->setValue(ReachTrackBar->value());
  }
  Redraw();
}

void TProfilesForm::SetDayRange() {
  // Days from the results shown, never from a parameter set loaded since.
  const int days = std::max(1, resultslookup::Days(selector->Results()));
  QSignalBlocker blockTrack(ReachTrackBar);
  QSignalBlocker blockNumber(ReachEdit);
  ReachTrackBar->setRange(1, days);
  ReachEdit->setRange(1, days);
  ReachEdit->setValue(ReachTrackBar->value());
  const bool any = resultslookup::Days(selector->Results()) > 0;
  ReachTrackBar->setEnabled(any);
  ReachEdit->setEnabled(any);
}

void TProfilesForm::Redraw() { DrawProfiles(); }

void TProfilesForm::DrawProfiles() {
  TakeInputs();
  SetDayRange();
  const ChartSettings& settings = Shown().settings;

  const int d = Day() - 1;
  TimeTitle1->setText(selector->StreamTitle());
  if (!resultslookup::Available(selector->Results()) && selector->HasReach()) {
    TimeTitle2->setText(resultslookup::ReachTitle(nullptr, selector->Reach().id));
  } else if (settings.dates) {
    const double date = platform::ChartDay(resultslookup::RunStart(selector->Results(), workspace.parSet.get())) + d;
    TimeTitle2->setText(kProfilesFor + platform::ShortDate(date));
  } else {
    TimeTitle2->setText(kProfilesForDay + QString::number(d + 1));
  }
  for (int k = 0; k < 3; ++k) BuildChart(k, settings, d);
}

void TProfilesForm::BuildChart(int k, const ChartSettings& settings, int d) {
  const int row = ChartTag(k) - 1;
  const CStream& stream = selector->Stream();

  platform::ChartDescription description = ChartBase(k, settings);
  // The x axis scales itself to the reaches; its labels are the reach
  // positions, each on its reach (every few when there are many).
  const int n = static_cast<int>(stream.reaches.size());
  const int labelStep = std::max(1, (n + kMostPositionLabels - 1) / kMostPositionLabels);
  for (int position = 1; position <= n; position += labelStep)
    description.bottom.categories.emplace_back(position, QString::number(position));
  description.bottom.title = kPositionTitle;

  // Reach k of the stream at x = k + 1, upstream first. A reach the results do
  // not hold (a network loaded since the run) or a day they do not reach has
  // no point.
  auto profile = [&](const QString& title, const QColor& colour, const CResultsGroup* group, int day) {
    platform::SeriesDescription s;
    s.kind = platform::SeriesKind::FastLine;
    s.title = title;
    s.colour = colour;
    // A value belongs to a reach: each is marked, and a one-reach stream still shows.
    s.pointMarkers = true;
    s.markerSize = kReachMarker;
    if (!group || day < 0) return s;
    for (int r = 0; r < n; ++r) {
      const std::span<const double> values =
          resultslookup::ReachDailyRow(resultslookup::FindSet(group, stream.reaches[static_cast<std::size_t>(r)].id), row);
      if (static_cast<std::size_t>(day) < values.size()) s.points.append(QPointF(r + 1, values[static_cast<std::size_t>(day)]));
    }
    return s;
  };
  description.series.push_back(profile(kSimulated, settings.colour ? QColor(Qt::blue) : QColor(Qt::black),
                                       selector->Results(), d));
  // The scenario on the same date: it may have been run from another start.
  int scenarioDay = -1;
  if (Shown().scenarioAvailable) {
    const dateCl::Date start = resultslookup::RunStart(selector->Results(), workspace.parSet.get());
    const dateCl::Date scenarioStart = resultslookup::RunStart(Scenario(), workspace.parSet.get());
    scenarioDay = d + static_cast<int>(std::lround(platform::ChartDay(start) - platform::ChartDay(scenarioStart)));
  }
  description.series.push_back(profile(kScenario, kScenarioGreen, Shown().scenarioAvailable ? Scenario() : nullptr,
                                       scenarioDay));
  // Without a value to scale to, the axis spans the stream's positions, each
  // label at its reach (they stood on one another past the axis's end).
  const bool drawn = std::any_of(description.series.begin(), description.series.end(),
                                 [](const platform::SeriesDescription& s) { return !s.points.isEmpty(); });
  if (!drawn && n > 0) {
    description.bottom.minimum = 0.5;
    description.bottom.maximum = n + 0.5;
  }
  SetChart(k, description);
}
