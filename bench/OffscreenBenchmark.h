// What the window benchmarks share: the run of the registered benchmarks in
// an application on the offscreen platform, and the hash of a drawn image
// that goes into their signatures.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

namespace bench {

// Runs every registered benchmark; the offscreen platform unless another is
// chosen in QT_QPA_PLATFORM.
inline int RunOffscreenBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Every pixel of the image, row by row, in one number.
inline unsigned long long PixelHash(const QImage& image) {
  unsigned long long pixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pixels = pixels * 31 + image.pixel(x, y);
  return pixels;
}

}  // namespace bench
