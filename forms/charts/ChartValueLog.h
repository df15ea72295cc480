// The chart value log ("Chart Value Information"): a small tool window that
// shows the chart, label and value of the last chart point the user clicked.
// Made once at start-up, hidden until the first click; the windows whose bar
// and pie charts answer a click fill it with ShowPoint and then show it.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class Workspace;

namespace platform {
class ChartView;
}

class TChartValueLog : public QDialog {
  Q_OBJECT
 public:
  explicit TChartValueLog(Workspace& workspace, QWidget* parent = nullptr);

  // Fills the three value labels from point `point` of series `series` of the
  // chart: the first line of its title, the point's label and its value (x of
  // a horizontal bar, else y) in the series' value format. An index the
  // series does not hold leaves the labels empty.
  void ShowPoint(const platform::ChartView& chart, int series, int point);

  QLabel* Label1;           // "Chart Name:"
  QLabel* ChartLabel;
  QLabel* Label3;           // "Value Label:"
  QLabel* ValueLabelLabel;
  QLabel* Label7;           // "Value:"
  QLabel* ValueLabel;
};
