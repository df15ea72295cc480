// Helpers shared by the window tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include "platform/fakes/FakeServices.h"

namespace formstest {

inline platform::fakes::FakeServices& Fakes() { return platform::fakes::Current(); }

// The pages of the PDF the fake printer wrote; the file must be there and a PDF.
inline int PrintedPages() {
  QFile pdf(Fakes().PdfPath());
  EXPECT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"));
}

// Switches the default locale for one scope (the test main pins en_GB).
class ScopedLocale {
 public:
  explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

}  // namespace formstest
