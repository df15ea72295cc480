// Number texts shown in windows: the general and the fixed format, digits
// made without any locale, then the user's decimal separator (QLocale()).
// Files never use these; they keep the C locale.
#pragma once

#include <QString>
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

// A number typed by the user: optional sign, digits with one decimal
// separator, optional exponent, surrounding blanks. The separator may be the
// user's own, "." or ",": boxes never show group separators, so neither
// means thousands, and a text holding two of them ("1,234.5", "1.2.3") is
// no number. Nothing else, and no infinite or undefined values.
std::optional<double> ParseNumber(const QString& text);

// Whether `c` can stand in a number the user types: a digit, a decimal
// separator ParseNumber reads, a sign or an exponent letter. Boxes keep
// these keys whatever they take, so that a number they cannot take is
// refused when it is read, not silently changed into another one.
bool CanBelongToNumber(QChar c);

}  // namespace platform
