/*
 * Keeps exceptions out of Qt's event loop. notify wraps every event dispatch, and RunGuarded wraps
 * a single command. Both hand any escaping exception to ShowException, which turns it into text by
 * rethrowing it against known types. If no message service is available, or the box itself throws,
 * the text goes to the log instead.
 */
#include "platform/Application.h"

#include <new>
#include <stdexcept>

#include "EqnException.h"
#include "ObsException.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "platform/FileEncoding.h"

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    // The event counts as not handled, and dispatch goes on.
    return false;
  }
}

QString ExceptionText(std::exception_ptr error) {
  try {
    // The catch order matters: bad_alloc derives from std::exception, so it must be caught first
    // to get its own text.
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory.");
  } catch (const std::exception& e) {
    return MessageText(e.what());
  } catch (const EqnException& e) {
    return QStringLiteral("Equation %1 (%2, %3 phase) failed on day %4.")
        .arg(e.code)
        .arg(platform::FromFileText(e.equation), platform::FromFileText(e.phase))
        .arg(e.timestep);
  } catch (const ObsException& e) {
    // The reader names the file; here only the observation's own account is left.
    return QStringLiteral("Observed data: ") + MessageText(e.Account()) + QLatin1Char('.');
  } catch (...) {
    return QStringLiteral("An unknown error occurred.");
  }
}

void ShowException(std::exception_ptr error) {
  const QString text = ExceptionText(error);
  Messages* messages = services().messages;
  // With no message service the text is logged, so an error is still recorded.
  if (!messages) {
    qCritical("%s", qPrintable(text));
    return;
  }
  try {
    messages->Show(QGuiApplication::applicationDisplayName(), text, MsgIcon::Error, MsgButtons::Ok);
  } catch (...) {
    qCritical("%s", qPrintable(text));
  }
}

bool RunGuarded(const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (...) {
    ShowException(std::current_exception());
    return false;
  }
}

}  // namespace platform
