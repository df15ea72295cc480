// Three daily series of 11,000 points (thirty years) handed to one chart and
// redrawn offscreen, the way a chart window redraws on every paint and
// selector change. Reports milliseconds per redraw; the signature sums the
// points the chart holds and the drawn image's pixels, so a change that
// loses points or draws something else shows.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <cstdio>

#include "OffscreenBenchmark.h"
#include "platform/ChartView.h"

namespace {

using namespace platform;

constexpr int kDays = 11000;
constexpr double kStart = 36892;  // 1 January 2001
const QSize kSize(960, 480);

ChartDescription ThreeDailySeries(int variant) {
  ChartDescription description;
  description.title = {"Discharge"};
  description.left.title = QStringLiteral("m³ / s");
  description.bottom.dateLabels = true;
  description.bottom.minimum = kStart;
  description.bottom.maximum = kStart + kDays;
  description.backgroundGradient = true;
  const QColor colours[] = {Qt::blue, Qt::green, Qt::red};
  for (int s = 0; s < 3; ++s) {
    std::vector<double> values(kDays);
    for (int d = 0; d < kDays; ++d)
      values[d] = 2 + std::sin(d / (30.0 + s + variant)) + 0.5 * std::sin(d * 0.7 + s) + 0.01 * (d % 97);
    description.series.push_back(SeriesDescription::Daily(SeriesKind::FastLine, QStringLiteral("Series %1").arg(s + 1), colours[s],
                                            values, kStart));
  }
  return description;
}

void Signature(ChartView& view, const QImage& image, const char* label) {
  double points = 0;
  for (int s = 0; s < 3; ++s)
    for (const QPointF& p : view.DrawnPoints(s)) points += p.y();
  const unsigned long long pixels = bench::PixelHash(image);
  std::printf("%s signature: sum of points %.6f, image %dx%d hash %016llx\n", label, points, image.width(),
              image.height(), pixels);
}

// A new description (all three series replaced) and a full drawing.
void BM_HandOverAndRedraw(benchmark::State& state) {
  const ChartDescription descriptions[] = {ThreeDailySeries(0), ThreeDailySeries(1)};
  ChartView view;
  view.resize(kSize);
  QImage image;
  int i = 0;
  for (auto _ : state) {
    view.SetDescription(descriptions[i++ % 2]);
    image = view.Render(kSize);
    benchmark::DoNotOptimize(image.constBits());
  }
  view.SetDescription(descriptions[0]);
  Signature(view, view.Render(kSize), "hand over and redraw");
}

// Drawing an unchanged chart again (a paint).
void BM_Repaint(benchmark::State& state) {
  ChartView view;
  view.resize(kSize);
  view.SetDescription(ThreeDailySeries(0));
  QImage image;
  for (auto _ : state) {
    image = view.Render(kSize);
    benchmark::DoNotOptimize(image.constBits());
  }
  Signature(view, image, "repaint");
}

// Handing the series over without drawing.
void BM_HandOver(benchmark::State& state) {
  const ChartDescription descriptions[] = {ThreeDailySeries(0), ThreeDailySeries(1)};
  ChartView view;
  view.resize(kSize);
  int i = 0;
  for (auto _ : state) view.SetDescription(descriptions[i++ % 2]);
}

}  // namespace

BENCHMARK(BM_HandOverAndRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOver)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunOffscreenBenchmarks(argc, argv); }
