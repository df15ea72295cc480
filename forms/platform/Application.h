// The application object and the guard that keeps exceptions out of Qt's
// event loop: whatever escapes a command is shown in the error box with the
// application title and the program goes on.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace platform {

inline constexpr const char* kApplicationTitle = "Zudidered OSKO-C 1.0";

class Application : public QApplication {
 public:
  // Sets the application title as the display name (the caption of error
  // boxes).
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The text shown for an exception: std::exception's what(), the engine's
// equation and observed-data errors, running out of memory.
QString ExceptionText(std::exception_ptr error);
// The standard exception display: error box, application title, OK.
void ShowException(std::exception_ptr error);
// Runs one command; an exception that escapes it is shown and false
// returned.
bool RunGuarded(const std::function<void()>& command);

}  // namespace platform
