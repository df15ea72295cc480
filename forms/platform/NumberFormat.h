// Number texts shown in windows: the general and the fixed format, digits
// made without any locale, then the user's decimal separator (QLocale()).
// Files never use these; they keep the C locale.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace platform {

// Rounded to p significant digits; fixed notation when the number of digits
// before the point e lies in -3..p, otherwise d.dddE<exp>:
// p = 4: 2500 -> "2500", 25000 -> "2.5E4", 0.00001234 -> "1.234E-5".
QString FormatGeneral(double value, int p);

// Rounded to p significant digits (at least 2) and written with exactly d
// decimals; more than p integer digits fall back to the scientific form:
// p = 5, d = 4: 12.34567 -> "12.3460", 123456.7 -> "1.2346E5".
QString FormatFixed(double value, int p, int d);

// The same with as many decimals as the p digits need, at least d, so that
// the text reads back as the rounded value:
// p = 6, d = 1: 75 -> "75.0", 0.25 -> "0.25", 1234567 -> "1.23457E6".
QString FormatFixedAtLeast(double value, int p, int d);

// How a text the user typed reads.
struct NumberReading {
  enum class Kind {
    None,       // no number
    Number,     // `value`
    Ambiguous,  // `value` with a decimal separator, or `grouped` with a group separator
  };
  Kind kind = Kind::None;
  double value = 0;
  double grouped = 0;
};

// A number typed by the user: one optional sign, digits with one decimal
// separator, optional exponent, surrounding blanks. The separator may be the
// user's own, "." or ",": boxes never show group separators, so a text
// holding two of them ("1,234.5", "1.2.3") is no number, nor is one with two
// signs ("+-5"). Nothing else, and no infinite or undefined values.
//
// A text whose one separator is "," or "." and not the user's decimal
// separator, with one to three digits before it (not starting with 0) and
// exactly three after it ("4,500" where "." is the decimal separator,
// "1.234" where "," is, whatever the locale groups thousands with), may have
// been meant either way, and is ambiguous. The user's own decimal separator
// is always the decimal one.
NumberReading ReadNumber(const QString& text);

// ReadNumber's number; none for no number and for an ambiguous text.
std::optional<double> ParseNumber(const QString& text);

// A whole number above 0 in digits (blanks around it aside), if `text` is
// one: counts of days, time steps and reaches.
std::optional<int> PositiveWhole(const QString& text);

// A box's refusal of a text typed into it; empty when the box takes it.
using TextRefusal = std::function<QString(const QString& typed)>;

// Why an ambiguous text is refused, both readings in the user's format. A
// box that takes both (no `refusal`, or one refusing neither):
// "'4,500' could be 4.5 or 4500: type 4.5 or 4500, whichever you mean."
// Only a reading the box takes, typed as named, is advised; the box's
// refusal of the other follows, or, when it takes neither, its refusals
// (said once when they differ only in the reading) say what it takes:
// "'4,500' could be 4.5 or 4500: type 4500 if you mean 4500. '4.5' is not ..."
// "'4,500' could be 4.5 or 4500. '4.5' is not ... Value must be in range 0 - 100"
QString AmbiguousNumberText(const QString& text, const NumberReading& reading, const TextRefusal& refusal = {});

// AmbiguousNumberText when `text` is ambiguous, else none. For boxes that
// read whole numbers their own way.
std::optional<QString> AmbiguityOf(const QString& text, const TextRefusal& refusal = {});

// Why a box refuses a number it does not take:
// "'-5' has a minus sign: this box takes only numbers without a sign."
QString NoSignText(const QString& text);
// "'1,5' is not a whole number: this box takes only whole numbers."
QString WholeOnlyText(const QString& text);

// Whether `c` can stand in a number the user types: a digit, a decimal
// separator ParseNumber reads, a sign or an exponent letter. Boxes keep
// these keys whatever they take, so that a number they cannot take is
// refused when it is read, not silently changed into another one.
bool CanBelongToNumber(QChar c);

}  // namespace platform
