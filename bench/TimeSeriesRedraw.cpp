// The time series window redrawing thirty years of daily results (11,000
// days): the three charts' series rebuilt from the results and handed over,
// then drawn offscreen, as after a selection, tab or options change. Reports
// milliseconds per redraw; the signature sums the points the charts hold and
// hashes the drawn window, so a faster change that shows something else is
// noticed.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPixmap>
#include <cmath>
#include <cstdio>
#include <memory>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "CStructure.h"
#include "OffscreenBenchmark.h"
#include "app/Workspace.h"
#include "charts/TimeSeries.h"
#include "platform/ChartView.h"

namespace {

constexpr int kDays = 11000;

// One reach of thirty years, every in-stream row a smooth synthetic series.
void FillWorkspace(Workspace& w) {
  auto network = std::make_shared<CStructure>();
  CStream stream;
  stream.Set("1", 1, "Long river");
  stream.reaches.emplace_back("101", "Only reach");
  network->AddStream(stream);
  w.SetStructure(network);
  w.parSet = std::make_unique<CParSet>();
  w.parSet->timeSteps = kDays;
  w.parSet->reachCount = 1;
  w.parSet->startDate = dateCl::Date(1, 1, 1990);
  auto results = std::make_shared<CResultsGroup>(kDays, 1, *w.parSet, network, 1);
  for (auto& [id, set] : results->sets)
    for (std::size_t row = 0; row < set->reachDaily[0].values.size(); ++row) {
      auto& values = set->reachDaily[0].values[row];
      for (int d = 0; d < kDays; ++d)
        values[d] = 2 + std::sin(d / (30.0 + row)) + 0.5 * std::sin(d * 0.7 + row) + 0.01 * (d % 97);
    }
  results->resultsAvailable = true;
  w.calibrationResults = results;
}

void Signature(TTimeSeriesForm& form, const QImage& image) {
  double points = 0;
  for (const platform::ChartView* chart : {form.Chart1, form.Chart2, form.Chart3})
    for (const auto& series : chart->Description().series)
      for (const QPointF& p : series.points) points += p.y();
  const unsigned long long pixels = bench::PixelHash(image);
  std::printf("time series redraw signature: sum of points %.6f, image %dx%d hash %016llx\n", points, image.width(),
              image.height(), pixels);
}

// A full rebuild of the three charts and a drawing of the window.
void BM_TimeSeriesRedraw(benchmark::State& state) {
  Workspace workspace;
  FillWorkspace(workspace);
  TTimeSeriesForm form(workspace);
  form.resize(960, 720);
  form.show();
  QApplication::processEvents();
  QImage image;
  for (auto _ : state) {
    form.Redraw();
    image = form.grab().toImage();
    benchmark::DoNotOptimize(image.constBits());
  }
  Signature(form, image);
}

// The rebuild alone: series made from the results and handed to the charts.
void BM_TimeSeriesRebuild(benchmark::State& state) {
  Workspace workspace;
  FillWorkspace(workspace);
  TTimeSeriesForm form(workspace);
  form.resize(960, 720);
  for (auto _ : state) form.Redraw();
}

}  // namespace

BENCHMARK(BM_TimeSeriesRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeSeriesRebuild)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunOffscreenBenchmarks(argc, argv); }
