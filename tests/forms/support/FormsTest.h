// Helpers shared by the window tests.
#pragma once

#include <QAbstractButton>
#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QRect>
#include <QString>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/fakes/FakeServices.h"

// Readable failures for texts, lists of texts and places.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QRect& r, std::ostream* out) {
  *out << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}

namespace formstest {

inline platform::fakes::FakeServices& Fakes() { return platform::fakes::Current(); }

// The button of `window` that shows `text`, found as a user finds it; the
// test fails when there is not exactly one.
template <class Button = QAbstractButton>
Button* ButtonLabelled(const QWidget& window, const QString& text) {
  Button* found = nullptr;
  int count = 0;
  for (Button* button : window.findChildren<Button*>())
    if (button->text() == text) found = button, ++count;
  EXPECT_EQ(count, 1) << "buttons labelled \"" << text.toStdString() << "\"";
  return count == 1 ? found : nullptr;
}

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
