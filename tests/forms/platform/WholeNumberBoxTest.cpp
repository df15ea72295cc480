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
// beyond the range goes to the nearest end.
TEST(WholeNumberBoxTest, TypedTextIsTakenMovedToTheNearestEndOrRefused) {
  struct Case {
    const char* typed;
    const char* shown;  // while typing
    int value;          // after leaving; a refusal keeps the last value taken
    bool refused;
  };
  const Case cases[] = {
      {"4", "4", 4, false},   {"1,5", "1,5", 1, true}, {"1.5", "1.5", 1, true}, {"1e1", "1e1", 1, true},
      {"", "", 2, true},      {"9", "9", 5, false},    {"50", "50", 5, false},  {"0", "0", 1, false},
      {"-3", "-3", 1, false}, {"+3", "+3", 3, false},  {"x3 ", "3", 3, false},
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
      if (byFocus) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &out);
      } else {
        QTest::keyClick(&box, Qt::Key_Return);
      }
      EXPECT_EQ(box.value(), c.value);
      EXPECT_EQ(box.text(), QString::number(c.value));
      EXPECT_EQ(changes.empty() ? 2 : changes.back(), c.value);
      ASSERT_EQ(Fakes().messages.shown.size(), c.refused ? 1u : 0u);
      if (c.refused) {
        EXPECT_EQ(Fakes().messages.shown[0].text, QStringLiteral("'%1' is not a valid integer value").arg(c.shown));
        EXPECT_EQ(Fakes().messages.shown[0].icon, platform::MsgIcon::Error);
      }
    }
  }
}

}  // namespace
