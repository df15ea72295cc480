// Draws every registered window to a PNG file:
//   window_screenshots <output folder> [name...]
// Fails (exit 1) when a window cannot be built, drawn or saved, when a chart
// of it shows a label cut short or is clipped by its scroll area, or when a
// grid of it shows a heading or value cut short.
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "platform/Application.h"
#include "platform/fakes/FakeServices.h"
#include "platform/fakes/Unexpected.h"
#include "support/ExampleCatchment.h"
#include "support/ReadableCharts.h"
#include "support/Shots.h"

namespace shots {

std::vector<Shot>& Registry() {
  static std::vector<Shot> shots;
  return shots;
}

const ExampleCatchment& Context::Example() { return ExampleCatchment::Shared(); }

}  // namespace shots

namespace {

// Lets the window lay itself out and paint before it is grabbed.
void Settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // An event loop frees what was handed to deleteLater; processEvents alone does not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A window whose charts show a label cut short, a chart that a scroll area
// shows only in part, or a grid whose text is cut short, is not readable at
// its size.
bool Readable(const shots::Shot& shot, QWidget& window) {
  const QStringList cut = readable::CutLabels(window);
  for (const QString& label : cut)
    std::fprintf(stderr, "%s: a label is cut short: %s\n", qPrintable(shot.name), qPrintable(label));
  const QStringList clipped = readable::ClippedCharts(window);
  for (const QString& chart : clipped)
    std::fprintf(stderr, "%s: a chart is clipped: %s\n", qPrintable(shot.name), qPrintable(chart));
  const QStringList grids = readable::CutGridTexts(window);
  for (const QString& text : grids)
    std::fprintf(stderr, "%s: a grid text is cut short: %s\n", qPrintable(shot.name), qPrintable(text));
  return cut.isEmpty() && clipped.isEmpty() && grids.isEmpty();
}

bool Draw(const shots::Shot& shot, const QDir& folder) {
  shots::Context context;
  std::unique_ptr<QWidget> window;
  try {
    window = shot.build(context);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(shot.name), e.what());
    return false;
  }
  if (!window) {
    std::fprintf(stderr, "%s: no window was built\n", qPrintable(shot.name));
    return false;
  }
  window->show();
  Settle(150);
  const QPixmap pixmap = window->grab();
  if (pixmap.isNull() || pixmap.width() < 10 || pixmap.height() < 10) {
    std::fprintf(stderr, "%s: the window could not be drawn\n", qPrintable(shot.name));
    return false;
  }
  const QString path = folder.filePath(shot.name + QStringLiteral(".png"));
  if (!pixmap.save(path, "PNG")) {
    std::fprintf(stderr, "%s: %s cannot be written\n", qPrintable(shot.name), qPrintable(path));
    return false;
  }
  std::printf("%s (%d x %d)\n", qPrintable(path), window->width(), window->height());
  return Readable(shot, *window);
}

}  // namespace

int main(int argc, char** argv) {
  platform::Application app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: window_screenshots <output folder> [name...]\n");
    return 2;
  }
  QDir folder(args[0]);
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "%s cannot be created\n", qPrintable(args[0]));
    return 1;
  }
  const QStringList only = args.mid(1);

  platform::fakes::FakeServices fakes;
  fakes.Install();
  platform::fakes::SetCurrent(&fakes);
  platform::fakes::SetUnexpectedHandler(
      [](const QString& what) { std::fprintf(stderr, "unscripted: %s\n", qPrintable(what)); });

  int failed = 0, drawn = 0;
  for (const shots::Shot& shot : shots::Registry()) {
    if (!only.isEmpty() && !only.contains(shot.name)) continue;
    if (Draw(shot, folder))
      ++drawn;
    else
      ++failed;
  }
  std::printf("%d window(s) drawn, %d failed\n", drawn, failed);
  return failed == 0 ? 0 : 1;
}
