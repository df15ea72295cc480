/*
 * A small non-modal tool window that shows one chart point as three bold captions ("Chart Name:",
 * "Value Label:", "Value:") beside three value labels in a raised panel. ShowPoint rewrites the
 * value labels from the chart's description each time it is called, so the window keeps no state
 * of its own between clicks.
 */
#include "charts/ChartValueLog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ChartView.h"

namespace {

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// Value labels are right-aligned and selectable with the mouse, so a shown value can be copied
// out.
QLabel* Value(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TChartValueLog::TChartValueLog(Workspace&, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Chart Value Information"));
  setModal(false);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(2);
  Label1 = Caption(QStringLiteral("Chart Name:"), panel);
  Label3 = Caption(QStringLiteral("Value Label:"), panel);
  Label7 = Caption(QStringLiteral("Value:"), panel);
  ChartLabel = Value(panel);
  ValueLabelLabel = Value(panel);
  ValueLabel = Value(panel);
  ChartLabel->setObjectName(QStringLiteral("ChartLabel"));
  ValueLabelLabel->setObjectName(QStringLiteral("ValueLabelLabel"));
  ValueLabel->setObjectName(QStringLiteral("ValueLabel"));
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ChartLabel, 0, 1);
  grid->addWidget(Label3, 1, 0);
  grid->addWidget(ValueLabelLabel, 1, 1);
  grid->addWidget(Label7, 2, 0);
  grid->addWidget(ValueLabel, 2, 1);
  // Column 1 holds the values; its minimum width and stretch keep long labels from squeezing the
  // captions, and with the 309-pixel minimum they fix the window's smallest size.
  grid->setColumnMinimumWidth(1, 201);
  grid->setColumnStretch(1, 1);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->addWidget(panel);
  setMinimumWidth(309);
  adjustSize();
}

void TChartValueLog::ShowPoint(const platform::ChartView& chart, int series, int point) {
  // All three are cleared first, so a point from an earlier click never survives a call that
  // returns early.
  ChartLabel->clear();
  ValueLabelLabel->clear();
  ValueLabel->clear();
  const platform::ChartDescription& description = chart.Description();
  // The title is set before the indices are checked, so a series or point the chart does not hold
  // still shows the chart's name, with the label and value left empty.
  ChartLabel->setText(description.title.value(0));
  if (series < 0 || static_cast<std::size_t>(series) >= description.series.size()) return;
  const platform::SeriesDescription& s = description.series[static_cast<std::size_t>(series)];
  if (point < 0 || point >= s.points.size()) return;
  // A horizontal bar carries its value along the bottom axis.
  const bool horizontal = s.kind == platform::SeriesKind::HorizontalBar || description.left.inverted;
  const QPointF& p = s.points[point];
  ValueLabel->setText(s.ValueText(horizontal ? p.x() : p.y()));
  // value() gives an empty label for a point past the end of the series' labels.
  ValueLabelLabel->setText(s.labels.value(point));
}
