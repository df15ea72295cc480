// The run window's heading: the parameter set's description read in the
// files' Windows-1252 as the main window's caption reads it, and drawn whole
// inside its label whatever the label's room.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTextLayout>

#include "app/RunForm.h"
#include "support/ExampleProjectFixture.h"

namespace {

constexpr QChar kEllipsis(0x2026);

// What of `text` a word-wrapped label of `room` in `font` leaves undrawn: a
// line past its sides, lines past its foot. Empty when it is drawn whole.
QString Undrawn(const QString& text, const QFont& font, QSize room) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QString undrawn;
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room.width());
    const QString shown = text.mid(line.textStart(), line.textLength());
    if (line.naturalTextWidth() > room.width()) undrawn += "too wide: " + shown + "\n";
    height += line.height();
    if (height > room.height() + 0.5) undrawn += "below the foot: " + shown + "\n";
  }
  layout.endLayout();
  return undrawn;
}

class RunHeading : public formstest::MainWindowTest {
 protected:
  // The example's parameter set with its description line replaced by `description`.
  void OpenWithDescription(const std::string& description) {
    QFile example(formstest::ExampleFile(".par"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray par = example.readAll();
    par.replace(0, par.indexOf("\r\n"), QByteArray::fromStdString(description));
    Open(Write("described.par", par.toStdString()));
    ASSERT_EQ(ws().parSet->description, description);
  }
  TRunForm& runForm() { return *ws().forms.RunForm; }
};

// The heading decoded the description as UTF-8 while the caption read it as
// 8-bit text: "J\uFFFDrgen" under "Jürgen". The caption in turn read it as
// Latin-1, which has no "€" (0x80).
TEST_F(RunHeading, ReadsTheDescriptionAsTheCaptionDoes) {
  OpenWithDescription("J\xFCrgen \x80 Kalibrierung");
  const QString shown = QStringLiteral("J\u00fcrgen \u20ac Kalibrierung");
  EXPECT_EQ(main->windowTitle(), "OSKO: " + shown);
  Open(formstest::ExampleFile(".ssf"));
  Open(formstest::ExampleFile(".dat"));

  QString running, heading;
  QMetaObject::Connection watch = QObject::connect(runForm().pbTotal, &QProgressBar::valueChanged, [&](int value) {
    if (value < 100 || !running.isEmpty()) return;
    running = main->windowTitle();
    heading = runForm().RunFormLabel->text();
  });
  main->RunCalibrationClick();
  QObject::disconnect(watch);
  EXPECT_EQ(heading, shown);
  EXPECT_EQ(running, "OSKO: " + shown + " [Running]");
}

// A word wider than the window ran past its edge with the "…" that ends a
// long description; lines beyond the label's foot were not drawn.
TEST_F(RunHeading, StaysInsideItsLabelWithItsEndMarkedWhateverTheRoom) {
  std::string words;
  while (words.size() < 5000) words += "Allt M\xF6r example catchment ";
  words.pop_back();
  const std::string token = "J\xFCrgens_Daten_Kalibrierung_Allt_Mor_Beispiel_mit_einem_sehr_langen_Namen_ohne_Leerzeichen";
  const struct {
    const char* what;
    std::string description;
    bool cut;  // the heading ends in "…"
  } cases[] = {
      {"short", "Allt M\xF6r", false},
      {"one word wider than the window", token, true},
      {"a word wider than the window among others", "Lauf " + token.substr(0, 70), true},
      {"more words than a line holds", words, true},
  };
  // The window's own font, and one so large that few words fit its label.
  const QFont own = runForm().RunFormLabel->font();
  QFont large = own;
  large.setPointSizeF(own.pointSizeF() * 3);

  for (const auto& c : cases) {
    for (const QFont& font : {own, large}) {
      SCOPED_TRACE(std::string(c.what) + (font == own ? ", own font" : ", large font"));
      main.reset();
      main = NewMainWindow();
      CreateSharedWindows(*main);
      OpenWithDescription(c.description);
      QLabel& label = *runForm().RunFormLabel;
      label.setFont(font);
      runForm().show();
      formstest::SettleLayout();

      const QString text = label.text();
      EXPECT_EQ(Undrawn(text, font, label.contentsRect().size()), QString()) << text.toStdString();
      EXPECT_TRUE(runForm().rect().contains(label.geometry().translated(label.parentWidget()->pos())));
      EXPECT_EQ(text.endsWith(kEllipsis), c.cut) << text.toStdString();
      // Its letters read as the file's.
      EXPECT_FALSE(text.contains(QChar(0xFFFD))) << text.toStdString();
      EXPECT_TRUE(text.contains(QChar(0xF6)) || text.contains(QChar(0xFC))) << text.toStdString();
      runForm().hide();
    }
  }
}

}  // namespace
