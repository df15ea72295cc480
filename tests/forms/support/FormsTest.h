// Helpers shared by the window tests.
#pragma once

#include <QLocale>

#include "platform/fakes/FakeServices.h"

namespace formstest {

inline platform::fakes::FakeServices& Fakes() { return platform::fakes::Current(); }

// Switches the default locale for one scope (the test main pins en_GB).
class ScopedLocale {
 public:
  explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

}  // namespace formstest
