/*
 * Builds the main window and the windows it shares, then hands over from the splash to the
 * maximised main window. Make creates each shared window on the main window's workspace and
 * records it in workspace.forms. The options window is the exception: it is made without the
 * workspace and wired to it afterwards. StartUp writes the settings store's messages into the log
 * before it calls `wait`, so the log is filled while the splash still shows.
 */
#include "app/StartUp.h"

#include "app/About.h"
#include "app/Log.h"
#include "app/MessageForm.h"
#include "app/RunForm.h"
#include "app/Splash.h"
#include "app/mainmenu.h"
#include "charts/ChartValueLog.h"
#include "dialogs/Options.h"
#include "dialogs/ParHistoryLog.h"
#include "dialogs/ParameterHistory.h"
#include "dialogs/SpatialTime.h"
#include "dialogs/parname.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

namespace {

constexpr QSize kLogSize(589, 103);

// Creates a Form on the main window's workspace with the main window as parent, stores it in the
// guarded pointer `global` and appends it to `made`, so the returned list keeps creation order.
template <class Form>
Form* Make(Tosko98form& main, QPointer<Form>& global, std::vector<QWidget*>& made) {
  auto* form = new Form(main.workspace, &main);
  global = form;
  made.push_back(form);
  return form;
}

}  // namespace

std::vector<QWidget*> CreateSharedWindows(Tosko98form& main) {
  SharedWindows& forms = main.workspace.forms;
  std::vector<QWidget*> made;
  Make(main, forms.AboutBox, made);
  Make(main, forms.ChartValueLog, made);
  TLogForm* log = Make(main, forms.LogForm, made);
  main.AddChildWindow(log, kLogSize);
  Make(main, forms.MessageForm, made);
  Make(main, forms.RunForm, made);
  auto* options = new TOptionsForm(&main);
  forms.OptionsForm = options;
  made.push_back(options);
  Workspace& workspace = main.workspace;
  // The lambda reads parSet on every call, so the options window sees whatever set is loaded
  // later, not the one present now.
  options->SetParSetSource([&workspace] { return workspace.parSet.get(); });
  options->SetMdiArea(main.mdiArea);
  options->SetChartSettings(&workspace.chartSettings, &workspace.axisLimits);
  Make(main, forms.ParNameForm, made);
  Make(main, forms.SpatialTimeForm, made);
  Make(main, forms.frmParameterHistory, made);
  Make(main, forms.frmParHistoryLog, made);
  return made;
}

std::unique_ptr<Tosko98form> StartUp(std::unique_ptr<TSplashForm> splash, const std::function<void()>& wait) {
  auto main = std::make_unique<Tosko98form>();
  CreateSharedWindows(*main);
  // Below the log's header, which the log writes as it is made: which file
  // gave the settings, then which could not be read, once the options window
  // took what it could.
  TLogForm* log = main->workspace.forms.LogForm;
  const QString fileChoice = platform::services().settings->TakeFileChoice();
  if (!fileChoice.isEmpty()) log->Add(fileChoice);
  // Each Take call is made once here; an empty failure adds no log lines because split skips empty
  // parts.
  const QString readFailure = platform::services().settings->TakeReadFailure();
  log->AddStrings(readFailure.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
  wait();
  splash->hide();
  // The splash is freed before the main window shows.
  splash.reset();
  main->showMaximized();
  // Named once, in a plain box as every settings error is.
  if (!readFailure.isEmpty()) platform::ShowPlain(readFailure);
  return main;
}
