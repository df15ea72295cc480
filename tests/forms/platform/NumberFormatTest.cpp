#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/CommaLocale.h"
#include "support/FormsTest.h"

namespace {

struct GeneralCase {
  double value;
  int p;
  const char* text;
};

const GeneralCase kGeneralCases[] = {
    {2500, 4, "2500"},
    {25000, 4, "2.5E4"},
    {0.00001234, 4, "1.234E-5"},
    {0, 4, "0"},
    {-0.0, 4, "0"},
    {1, 4, "1"},
    {-12.5, 4, "-12.5"},
    {0.5, 4, "0.5"},
    {0.001234, 4, "0.001234"},    // e = -2: fixed
    {0.0001234, 4, "0.0001234"},  // e = -3: still fixed
    {123456, 6, "123456"},
    {1234567, 6, "1.23457E6"},
    {2.00004, 4, "2"},
    {9.99996, 4, "10"},
    {99999, 4, "1E5"},  // rounds up to 5 digits before the point
    {1.5e-10, 4, "1.5E-10"},
    {-3.0e20, 4, "-3E20"},
    {1.0 / 3.0, 4, "0.3333"},
    {123.456, 6, "123.456"},
};

// The table's texts, with `point` for their decimal point.
void ExpectGeneralTable(QChar point) {
  for (const GeneralCase& c : kGeneralCases)
    EXPECT_EQ(platform::FormatGeneral(c.value, c.p), QString::fromLatin1(c.text).replace(QLatin1Char('.'), point))
        << c.value << " p=" << c.p;
}

TEST(NumberFormatTest, GeneralFormat) { ExpectGeneralTable(QLatin1Char('.')); }

struct FixedCase {
  double value;
  int p;
  int d;
  const char* text;
};

const FixedCase kFixedCases[] = {
    {12.34567, 5, 4, "12.3460"}, {123456.7, 5, 4, "1.2346E5"},
    {0, 5, 2, "0.00"},           {1.5, 5, 0, "2"},
    {2.5, 1, 2, "2.50"},  // precision below 2 counts as 2
    {-0.004, 5, 2, "0.00"},      {-1.25, 5, 1, "-1.3"},
    {9.96, 5, 1, "10.0"},        {0.000123, 5, 3, "0.000"},
    {0.0006, 5, 3, "0.001"},     {99999.6, 5, 1, "1E5"},
    {12345, 5, 2, "12345.00"},   {1.23456789, 15, 3, "1.235"},
    {0.995, 8, 3, "0.995"},      {0.9995, 5, 3, "1.000"},
};

void ExpectFixedTable(QChar point) {
  for (const FixedCase& c : kFixedCases)
    EXPECT_EQ(platform::FormatFixed(c.value, c.p, c.d), QString::fromLatin1(c.text).replace(QLatin1Char('.'), point))
        << c.value << " p=" << c.p << " d=" << c.d;
}

TEST(NumberFormatTest, FixedFormat) { ExpectFixedTable(QLatin1Char('.')); }

// Fixed with the decimals the digits need: the text reads back as the value
// rounded to p digits, where fixed decimals would round it again.
const FixedCase kFixedAtLeastCases[] = {
    {75, 6, 1, "75.0"},           {0.25, 6, 1, "0.25"},      {0.055, 6, 1, "0.055"},
    {0.1f, 6, 1, "0.1"},          {1.0 / 3.0, 6, 1, "0.333333"}, {-2.5, 6, 1, "-2.5"},
    {0, 6, 1, "0.0"},             {1234567, 6, 1, "1.23457E6"},  {0.00001, 6, 1, "0.00001"},
    {99.99996, 6, 1, "100.0"},    {12.5, 6, 3, "12.500"},
};

void ExpectFixedAtLeastTable(QChar point) {
  for (const FixedCase& c : kFixedAtLeastCases)
    EXPECT_EQ(platform::FormatFixedAtLeast(c.value, c.p, c.d),
              QString::fromLatin1(c.text).replace(QLatin1Char('.'), point))
        << c.value << " p=" << c.p << " d=" << c.d;
}

TEST(NumberFormatTest, FixedFormatWithTheDecimalsTheDigitsNeed) { ExpectFixedAtLeastTable(QLatin1Char('.')); }

// The fault: the digits came from printf, which follows the C library's
// locale, and the application sets that from the environment: under de_DE
// 4000 showed as "4,00" and 57.08 as "5,,708". Only QLocale may choose the
// separator.
TEST(NumberFormatTest, CLibraryInACommaLocaleLeavesTheDigitsAlone) {
  test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << test::CommaLocale::kMissing;
  ExpectGeneralTable(QLatin1Char('.'));
  ExpectFixedTable(QLatin1Char('.'));
  ExpectFixedAtLeastTable(QLatin1Char('.'));

  formstest::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
  ExpectGeneralTable(QLatin1Char(','));
  ExpectFixedTable(QLatin1Char(','));
  ExpectFixedAtLeastTable(QLatin1Char(','));
  EXPECT_EQ(platform::FormatGeneral(4000, 5), QStringLiteral("4000"));
  EXPECT_EQ(platform::FormatGeneral(57.08, 5), QStringLiteral("57,08"));
  EXPECT_EQ(platform::FormatGeneral(34.9, 3), QStringLiteral("34,9"));
  EXPECT_EQ(platform::FormatFixed(34.9, 5, 4), QStringLiteral("34,9000"));
  for (double v : {1234.5678, -0.000123456, 98765432.1, 57.08, 7.0})
    EXPECT_DOUBLE_EQ(*platform::ParseNumber(platform::FormatGeneral(v, 15)), v);
}

TEST(NumberFormatTest, UsesTheUsersDecimalSeparator) {
  formstest::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(platform::FormatGeneral(0.00001234, 4), QStringLiteral("1,234E-5"));
  EXPECT_EQ(platform::FormatGeneral(12.5, 4), QStringLiteral("12,5"));
  EXPECT_EQ(platform::FormatFixed(12.34567, 5, 4), QStringLiteral("12,3460"));
  EXPECT_EQ(platform::ParseNumber(QStringLiteral("1,5")), 1.5);
}

// The fault: in a comma locale a "." was refused by the conversion (and
// dropped by the editors' key filters), so "0.009" became 9 without a word.
// Every file the program writes uses ".", so it is a separator everywhere.
TEST(NumberFormatTest, DotIsTakenAsTheDecimalSeparatorInACommaLocale) {
  formstest::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"0.009", 0.009},          {"0,009", 0.009},        {"-2.5E-3", -0.0025},
      {"1.234,5", std::nullopt}, {"1,2,3", std::nullopt}, {"1.2.3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ParseNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// The fault: where "." is the user's separator a "," was refused by the
// conversion (and dropped by the editors' key filters), so "0,009" became 9
// without a word. Boxes show no group separators, so "," is a decimal
// separator everywhere, and a text holding two separators is no number.
TEST(NumberFormatTest, CommaIsTakenAsTheDecimalSeparatorInEveryLocale) {
  struct Case {
    QLocale locale;
    const char* text;
    std::optional<double> value;
  };
  const QLocale british(QLocale::English, QLocale::UnitedKingdom);
  const QLocale american(QLocale::English, QLocale::UnitedStates);
  const QLocale swiss(QLocale::German, QLocale::Switzerland);
  const QLocale german(QLocale::German, QLocale::Germany);
  const Case cases[] = {
      {british, "0,009", 0.009},
      {american, "-2,5E-3", -0.0025},
      {QLocale::c(), ",5", 0.5},
      {swiss, "0,009", 0.009},
      {swiss, "0.009", 0.009},
      {german, "0,009", 0.009},
      {british, "1,234.5", std::nullopt},
      {american, "1.234,5", std::nullopt},
      {swiss, "1,2,3", std::nullopt},
      {QLocale::c(), "1.2.3", std::nullopt},
      {german, "1,,5", std::nullopt},
  };
  for (const Case& c : cases) {
    formstest::ScopedLocale locale(c.locale);
    EXPECT_EQ(platform::ParseNumber(QString::fromLatin1(c.text)), c.value)
        << c.locale.name().toStdString() << " " << c.text;
  }
}

// The fault: "," was read as the decimal separator in every locale, so
// "4,500" on an English desktop was 4.5 where the user may have meant 4500.
// And where the locale groups thousands with a blank or "’" (de_AT, pt_PT,
// fr_FR, de_CH), nothing was ambiguous: "1.234" in de_AT was 1.234 without
// a word. A "," or "." that is not the locale's decimal point makes a text
// ambiguous, whatever the locale groups with.
TEST(NumberFormatTest, ASeparatorThatIsNotTheDecimalPointBeforeThreeDigitsIsAmbiguous) {
  using Kind = platform::NumberReading::Kind;
  struct Case {
    QLocale locale;
    const char* text;
    Kind kind;
    double value;    // the number, or the decimal reading
    double grouped;  // the thousands reading when ambiguous
  };
  const QLocale british(QLocale::English, QLocale::UnitedKingdom);
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale swiss(QLocale::German, QLocale::Switzerland);
  const QLocale french(QLocale::French, QLocale::France);
  const QLocale austrian(QLocale::German, QLocale::Austria);
  const QLocale portuguese(QLocale::Portuguese, QLocale::Portugal);
  const Case cases[] = {
      {british, "4,500", Kind::Ambiguous, 4.5, 4500},
      {british, " +999,999 ", Kind::Ambiguous, 999.999, 999999},
      {british, "-12,345", Kind::Ambiguous, -12.345, -12345},
      {british, "1,234E3", Kind::Ambiguous, 1234, 1234000},
      {QLocale::c(), "1,234", Kind::Ambiguous, 1.234, 1234},
      {german, "1.234", Kind::Ambiguous, 1.234, 1234},
      {british, "0,500", Kind::Number, 0.5, 0},  // a figure in thousands never starts with 0
      {british, "01,234", Kind::Number, 1.234, 0},
      {british, "1234,567", Kind::Number, 1234.567, 0},
      {british, "1,2345", Kind::Number, 1.2345, 0},
      {british, "1,23", Kind::Number, 1.23, 0},
      {british, "1.234", Kind::Number, 1.234, 0},  // the user's own decimal separator
      {german, "1,234", Kind::Number, 1.234, 0},
      {austrian, "1.234", Kind::Ambiguous, 1.234, 1234},  // groups with a blank
      {austrian, "-4.500", Kind::Ambiguous, -4.5, -4500},
      {austrian, "1,234", Kind::Number, 1.234, 0},
      {portuguese, "1.234", Kind::Ambiguous, 1.234, 1234},  // groups with a blank
      {portuguese, "1,234", Kind::Number, 1.234, 0},
      {french, "1.234", Kind::Ambiguous, 1.234, 1234},  // groups with a narrow blank
      {french, "1,234", Kind::Number, 1.234, 0},
      {swiss, "1,234", Kind::Ambiguous, 1.234, 1234},  // groups with "’"
      {swiss, "1.234", Kind::Number, 1.234, 0},
      {austrian, "1.2345", Kind::Number, 1.2345, 0},
      {swiss, "0,500", Kind::Number, 0.5, 0},
      {british, "1,234.5", Kind::None, 0, 0},
      {british, "1,234,567", Kind::None, 0, 0},
      {british, "1,23x", Kind::None, 0, 0},
      {british, "+-5", Kind::None, 0, 0},  // two signs
      {austrian, "+-1.234", Kind::None, 0, 0},
      {swiss, "-+5", Kind::None, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " '" + c.text + "'");
    formstest::ScopedLocale locale(c.locale);
    const platform::NumberReading reading = platform::ReadNumber(QString::fromLatin1(c.text));
    EXPECT_EQ(reading.kind, c.kind);
    if (c.kind == Kind::None) continue;
    EXPECT_EQ(reading.value, c.value);
    if (c.kind == Kind::Ambiguous) {
      EXPECT_EQ(reading.grouped, c.grouped);
    }
    // An ambiguous text is no number to a caller that takes one.
    EXPECT_EQ(platform::ParseNumber(QString::fromLatin1(c.text)).has_value(), c.kind == Kind::Number);
  }
  // Every locale Qt knows, whatever its decimal point ("٫" in Arabic).
  const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  for (const QLocale& locale : locales) {
    formstest::ScopedLocale scoped(locale);
    for (const char* text : {"1,234", "1.234"}) {
      SCOPED_TRACE(locale.name().toStdString() + " '" + text + "'");
      const platform::NumberReading reading = platform::ReadNumber(QString::fromLatin1(text));
      EXPECT_EQ(reading.value, 1.234);
      EXPECT_EQ(reading.kind, locale.decimalPoint() == QLatin1Char(text[1]) ? Kind::Number : Kind::Ambiguous);
    }
  }
}

// The fault: a whole-number box refusing "4,500" advised typing 4.5, which
// it then refused too. Both readings are named; only those the box takes are
// advised, and when it takes neither its refusals say what it takes, once
// when they differ only in the reading they quote.
TEST(NumberFormatTest, AmbiguityAdvisesOnlyTheReadingsTheBoxTakes) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const auto whole = [](const QString& typed) {
    return typed.contains(QLocale().decimalPoint()) ? "'" + typed + "' is not whole." : QString();
  };
  const auto small = [](const QString& typed) { return typed.size() > 2 ? QStringLiteral("At most 99.") : QString(); };
  const auto none = [](const QString& typed) { return "'" + typed + "' is refused."; };
  const auto wholeAndSmall = [&](const QString& typed) { return whole(typed).isEmpty() ? small(typed) : whole(typed); };
  struct Case {
    QLocale locale;
    const char* text;
    platform::TextRefusal refusal;
    const char* says;
  };
  const Case cases[] = {
      {QLocale::c(), "4,500", {}, "'4,500' could be 4.5 or 4500: type 4.5 or 4500, whichever you mean."},
      {german, "1.234", {}, "'1.234' could be 1,234 or 1234: type 1,234 or 1234, whichever you mean."},
      {QLocale::c(), "2,000", whole, "'2,000' could be 2 or 2000: type 2 or 2000, whichever you mean."},
      {QLocale::c(), "4,500", whole, "'4,500' could be 4.5 or 4500: type 4500 if you mean 4500. '4.5' is not whole."},
      {german, "4.500", whole, "'4.500' could be 4,5 or 4500: type 4500 if you mean 4500. '4,5' is not whole."},
      {QLocale::c(), "2,000", small, "'2,000' could be 2 or 2000: type 2 if you mean 2. At most 99."},
      {QLocale::c(), "4,500", wholeAndSmall, "'4,500' could be 4.5 or 4500. '4.5' is not whole. At most 99."},
      {QLocale::c(), "-4,500", none, "'-4,500' could be -4.5 or -4500. '-4.5' is refused."},
      {QLocale::c(), "4,500", small, "'4,500' could be 4.5 or 4500. At most 99."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " '" + c.text + "'");
    formstest::ScopedLocale locale(c.locale);
    EXPECT_EQ(platform::AmbiguityOf(QString::fromLatin1(c.text), c.refusal), QString::fromUtf8(c.says));
  }
  EXPECT_EQ(platform::AmbiguityOf("4.5", whole), std::nullopt);
}

TEST(NumberFormatTest, ParsesTypedNumbersAndRejectsTheRest) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1.5", 1.5},           {" -2.25 ", -2.25},    {"+3", 3.0},           {"1E3", 1000.0},
      {"2.5e-2", 0.025},      {"", std::nullopt},    {"  ", std::nullopt},  {"1.5x", std::nullopt},
      {"1,5", 1.5},           {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt},
      {"0x10", std::nullopt}, {"1 2", std::nullopt}, {"--1", std::nullopt}, {"+-5", std::nullopt},
      {"-+5", std::nullopt},  {"1e+-5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ParseNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NumberFormatTest, WhatIsShownReadsBackToTheRoundedValue) {
  for (double v : {1234.5678, -0.000123456, 98765432.1, 0.1, 7.0})
    EXPECT_DOUBLE_EQ(*platform::ParseNumber(platform::FormatGeneral(v, 15)), v);
}

}  // namespace
