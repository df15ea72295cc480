// The parameter editors' tests: a main window holding the example catchment
// (two streams, five reaches, six landscape units), and the typing helpers.
#pragma once

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CModel.h"
#include "app/Log.h"
#include "editors/ParEditCommon.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"
#include "support/MainWindowFixture.h"

namespace formstest {

inline const std::string kExampleBase = std::string(OSKO_EXAMPLE_DIR) + "/catchment";

inline std::unique_ptr<HookedMainWindow> MainWithExample() {
  auto main = MakeMainWindow();
  LoadExample(main->workspace);
  return main;
}

// Types into a box as the user does (key filter included) and leaves it.
inline bool TypeAndLeave(pareditor::ParEditCore& core, int tag, const QString& text) {
  QLineEdit* box = core.Box(tag);
  box->selectAll();
  QTest::keyClicks(box, text);
  return core.BoxLeft(box);
}

// Types without leaving the box.
inline void Type(pareditor::ParEditCore& core, int tag, const QString& text) {
  QLineEdit* box = core.Box(tag);
  box->selectAll();
  QTest::keyClicks(box, text);
}

// Pastes over a box's text from the clipboard, as Ctrl+V does (no key
// filter), and leaves the box.
inline bool PasteAndLeave(pareditor::ParEditCore& core, int tag, const QString& text) {
  QLineEdit* box = core.Box(tag);
  QGuiApplication::clipboard()->setText(text);
  box->selectAll();
  box->paste();
  return core.BoxLeft(box);
}

inline QStringList Texts(const std::vector<platform::fakes::ShownMessage>& shown) {
  QStringList texts;
  for (const auto& m : shown) texts << m.caption + " | " + m.text;
  return texts;
}

// Deletes the windows closed by the last command.
inline void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs the workspace's set over its network; a signature of every reach's
// daily in-stream results.
inline double RunSignature(Workspace& w) {
  const CParSet& p = *w.parSet;
  auto results = std::make_shared<CResultsGroup>(static_cast<unsigned>(p.timeSteps), p.reachCount, p,
                                                 w.systemStructure, static_cast<unsigned>(p.landscapeUnitCount));
  bool stop = false;
  std::vector<std::string> messages;
  CModel model(p);
  const bool ok = model.Run(results.get(), nullptr, nullptr, nullptr, {}, {}, {}, &stop, &w.inputSeries, nullptr,
                            w.systemStructure.get(), [] {}, [] {}, [] {}, false, true, false, false, false, false,
                            false, true, false, false, &messages);
  if (!ok) throw std::runtime_error("the run did not complete");
  double sum = 0.0;
  for (const auto& [id, set] : results->sets)
    for (const CBaseSeries& table : set->reachDaily)
      for (const auto& row : table.values)
        for (double v : row) sum += v;
  return sum;
}

}  // namespace formstest
