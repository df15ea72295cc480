#include "platform/WholeNumberBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <vector>

#include "support/FormsTest.h"

using formstest::Fakes;

namespace {

// The fault: the chart windows' spin boxes dropped every key but the digits
// (and digits beyond the range), so "1,5" chose 15 and "500" chose 50
// without a word. A number the box cannot take is refused; a whole number
// beyond the range goes to the nearest end. Typing changes no value: a
// refused text leaves the value from before it (the window had moved to 1 at
// the "1" of "1,5" and stayed there).
TEST(WholeNumberBoxTest, TypedTextIsTakenMovedToTheNearestEndOrRefused) {
  struct Case {
    const char* typed;
    const char* shown;  // while typing
    int value;          // after leaving; a refusal keeps the value from before (2)
    QString refusal;
  };
  // Only the reading the box takes is advised.
  const QString ambiguous =
      "'4,500' could be 4.5 or 4500: type 4500 if you mean 4500. '4.5' is not a valid integer value";
  const Case cases[] = {
      {"4", "4", 4, ""},
      {"1,5", "1,5", 2, "'1,5' is not a valid integer value"},
      {"1.5", "1.5", 2, "'1.5' is not a valid integer value"},
      {"1e1", "1e1", 2, "'1e1' is not a valid integer value"},
      {"", "", 2, "'' is not a valid integer value"},
      {"4,500", "4,500", 2, ambiguous},
      {"9", "9", 5, ""},
      {"50", "50", 5, ""},
      {"0", "0", 1, ""},
      {"-3", "-3", 1, ""},
      {"+3", "+3", 3, ""},
      {"x3 ", "3", 3, ""},
  };
  for (const bool byFocus : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(byFocus ? "left: " : "Return: ") + c.typed);
      Fakes().messages.shown.clear();
      platform::WholeNumberBox box;
      box.setRange(1, 5);
      box.setValue(2);
      std::vector<int> changes;
      QObject::connect(&box, &QSpinBox::valueChanged, [&](int v) { changes.push_back(v); });
      box.selectAll();
      QTest::keyClicks(&box, c.typed);
      if (!*c.typed) QTest::keyClick(&box, Qt::Key_Delete);
      EXPECT_EQ(box.text(), c.shown);
      EXPECT_EQ(box.value(), 2);
      EXPECT_TRUE(changes.empty());
      if (byFocus) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &out);
      } else {
        QTest::keyClick(&box, Qt::Key_Return);
      }
      EXPECT_EQ(box.value(), c.value);
      EXPECT_EQ(box.text(), QString::number(c.value));
      EXPECT_EQ(changes, c.value == 2 ? std::vector<int>{} : std::vector<int>{c.value});
      ASSERT_EQ(Fakes().messages.shown.size(), c.refusal.isEmpty() ? 0u : 1u);
      if (!c.refusal.isEmpty()) {
        EXPECT_EQ(Fakes().messages.shown[0].text, c.refusal);
        EXPECT_EQ(Fakes().messages.shown[0].icon, platform::MsgIcon::Error);
      }
    }
  }
}

}  // namespace
