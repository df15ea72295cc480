// Window shots: each window unit registers a function that builds its
// window filled with the example catchment's data; the screenshot program
// draws every registered window to build/screenshots/<name>.png.
//
//   REGISTER_SHOT("TTimeSeriesForm", [](shots::Context& c) { ... return window; });
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace shots {

class ExampleCatchment;

struct Context {
  // The example catchment, loaded and run once on first use.
  const ExampleCatchment& Example();
};

// Builds the window to draw, sized and filled; it is shown, given time to
// lay itself out and then grabbed.
using ShotFunction = std::function<std::unique_ptr<QWidget>(Context&)>;

struct Shot {
  QString name;  // class name, plus "-state" for further states
  ShotFunction build;
};

std::vector<Shot>& Registry();

struct Registrar {
  Registrar(const char* name, ShotFunction build) { Registry().push_back({QString::fromLatin1(name), std::move(build)}); }
};

}  // namespace shots

#define SHOTS_CONCAT_(a, b) a##b
#define SHOTS_CONCAT(a, b) SHOTS_CONCAT_(a, b)
#define REGISTER_SHOT(name, fn) static const ::shots::Registrar SHOTS_CONCAT(shotRegistrar_, __COUNTER__)(name, fn)
