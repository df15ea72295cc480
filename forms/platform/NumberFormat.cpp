#include "platform/NumberFormat.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace platform {

namespace {

// A finite non-zero magnitude as significant decimal digits and the number
// of digits before the decimal point: 0.001234 -> "1234", -2.
struct Decimal {
  std::string digits;
  int before = 0;
};

// std::to_chars, not printf: the C library's locale (set from the
// environment at start-up) would put its own decimal point into the digits.
Decimal RoundToDigits(double magnitude, int p) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, p - 1);
  const std::string_view text(buffer, written.ptr);
  const std::size_t e = text.find('e');
  Decimal d;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  int exponent = 0;
  const char* from = text.data() + e + 1;
  if (*from == '+') ++from;
  std::from_chars(from, written.ptr, exponent);
  d.before = exponent + 1;
  return d;
}

std::string StripTrailingZeros(std::string s) {
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

QString Separator() { return QLocale().decimalPoint(); }

QString NonFinite(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString Scientific(bool negative, const Decimal& d) {
  QString out = negative ? QStringLiteral("-") : QString();
  out += QLatin1Char(d.digits[0]);
  const std::string rest = StripTrailingZeros(d.digits.substr(1));
  if (!rest.empty()) out += Separator() + QString::fromStdString(rest);
  return out + QLatin1Char('E') + QString::number(d.before - 1);
}

}  // namespace

QString FormatGeneral(double value, int p) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0.0) return QStringLiteral("0");
  p = std::max(1, std::min(p, 18));
  const bool negative = value < 0;
  const Decimal d = RoundToDigits(std::fabs(value), p);
  if (d.before < -3 || d.before > p) return Scientific(negative, d);

  std::string integer, fraction;
  if (d.before > 0) {
    integer = d.digits.substr(0, d.before);
    fraction = d.digits.substr(d.before);
  } else {
    integer = "0";
    fraction = std::string(-d.before, '0') + d.digits;
  }
  fraction = StripTrailingZeros(fraction);
  QString out = negative ? QStringLiteral("-") : QString();
  out += QString::fromStdString(integer);
  if (!fraction.empty()) out += Separator() + QString::fromStdString(fraction);
  return out;
}

QString FormatFixed(double value, int p, int d) {
  if (!std::isfinite(value)) return NonFinite(value);
  p = std::max(2, std::min(p, 18));
  d = std::max(0, std::min(d, 18));
  const bool negative = value < 0;
  if (value == 0.0) {
    return d > 0 ? QStringLiteral("0") + Separator() + QString(d, QLatin1Char('0')) : QStringLiteral("0");
  }
  const Decimal r = RoundToDigits(std::fabs(value), p);
  if (r.before > p) return Scientific(negative, r);

  std::string integer, fraction;
  if (r.before > 0) {
    integer = r.digits.substr(0, r.before);
    fraction = r.digits.substr(r.before);
  } else {
    integer = "0";
    fraction = std::string(-r.before, '0') + r.digits;
  }
  if (static_cast<int>(fraction.size()) > d) {
    // Half up on the decimal digits, carrying into the integer part.
    const bool up = fraction[d] >= '5';
    fraction.resize(d);
    if (up) {
      std::string all = integer + fraction;
      int i = static_cast<int>(all.size()) - 1;
      while (i >= 0 && all[i] == '9') all[i--] = '0';
      if (i >= 0)
        ++all[i];
      else
        all.insert(all.begin(), '1');
      integer = all.substr(0, all.size() - d);
      fraction = all.substr(all.size() - d);
    }
  } else {
    fraction.append(d - fraction.size(), '0');
  }
  const bool zero =
      integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  QString out = negative && !zero ? QStringLiteral("-") : QString();
  out += QString::fromStdString(integer);
  if (d > 0) out += Separator() + QString::fromStdString(fraction);
  return out;
}

QString FormatFixedAtLeast(double value, int p, int d) {
  if (std::isfinite(value) && value != 0.0) {
    p = std::max(2, std::min(p, 18));
    const Decimal r = RoundToDigits(std::fabs(value), p);
    d = std::max(d, static_cast<int>(StripTrailingZeros(r.digits).size()) - r.before);
  }
  return FormatFixed(value, p, d);
}

namespace {

// Sign, digits, "." and exponent, as from_chars reads them; none when the
// text holds anything else or gives no finite number.
std::optional<double> Convert(QString t) {
  if (t.startsWith(QLatin1Char('+'))) {
    t.remove(0, 1);
    // from_chars reads a "-" of its own: "+-5" would be -5.
    if (t.startsWith(QLatin1Char('-'))) return std::nullopt;
  }
  const QByteArray bytes = t.toLatin1();
  if (bytes.isEmpty() || t.size() != bytes.size()) return std::nullopt;
  double value = 0;
  const char* end = bytes.constData() + bytes.size();
  const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Sign, one to three digits not starting with 0, `group`, exactly three
// digits, then the end or an exponent: a number grouped in thousands.
bool LooksGrouped(const QString& t, QChar group) {
  qsizetype i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  const qsizetype whole = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  if (i - whole < 1 || i - whole > 3 || t[whole] == QLatin1Char('0')) return false;
  if (i >= t.size() || t[i] != group) return false;
  const qsizetype fraction = ++i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  if (i - fraction != 3) return false;
  return i == t.size() || t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E');
}

}  // namespace

NumberReading ReadNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  // "." is the separator of every file the program writes and "," the one
  // many users type by habit, so both are read in any locale, as is the
  // user's own. A second separator leaves from_chars short of the end.
  QString t = trimmed;
  t.replace(Separator(), QStringLiteral("."));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  NumberReading reading;
  const std::optional<double> value = Convert(t);
  if (!value) return reading;
  reading.kind = NumberReading::Kind::Number;
  reading.value = *value;
  // Whatever the locale groups with (a blank, "’"), a "," or "." that is not
  // its decimal point may have been typed as a thousands separator.
  for (const QChar group : {QLatin1Char(','), QLatin1Char('.')}) {
    if (Separator() == group || !LooksGrouped(trimmed, group)) continue;
    QString ungrouped = trimmed;
    ungrouped.remove(group);
    if (const std::optional<double> grouped = Convert(ungrouped)) {
      reading.kind = NumberReading::Kind::Ambiguous;
      reading.grouped = *grouped;
    }
  }
  return reading;
}

std::optional<int> PositiveWhole(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok || value <= 0) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(const QString& text) {
  const NumberReading reading = ReadNumber(text);
  if (reading.kind != NumberReading::Kind::Number) return std::nullopt;
  return reading.value;
}

QString AmbiguousNumberText(const QString& text, const NumberReading& reading, const TextRefusal& refusal) {
  const QString decimal = FormatGeneral(reading.value, 15);
  const QString grouped = FormatGeneral(reading.grouped, 15);
  const QString readings = QStringLiteral("'%1' could be %2 or %3").arg(text, decimal, grouped);
  const QString decimalRefused = refusal ? refusal(decimal) : QString();
  const QString groupedRefused = refusal ? refusal(grouped) : QString();
  if (decimalRefused.isEmpty() && groupedRefused.isEmpty())
    return readings + QStringLiteral(": type %1 or %2, whichever you mean.").arg(decimal, grouped);
  if (groupedRefused.isEmpty())
    return readings + QStringLiteral(": type %1 if you mean %1. ").arg(grouped) + decimalRefused;
  if (decimalRefused.isEmpty())
    return readings + QStringLiteral(": type %1 if you mean %1. ").arg(decimal) + groupedRefused;
  // A sign or a range refuses both alike: said once.
  const QString quoted = QStringLiteral("'%1'");
  const bool alike = QString(decimalRefused).replace(quoted.arg(decimal), quoted.arg(grouped)) == groupedRefused;
  return readings + QStringLiteral(". ") + decimalRefused + (alike ? QString() : QStringLiteral(" ") + groupedRefused);
}

std::optional<QString> AmbiguityOf(const QString& text, const TextRefusal& refusal) {
  const NumberReading reading = ReadNumber(text);
  if (reading.kind != NumberReading::Kind::Ambiguous) return std::nullopt;
  return AmbiguousNumberText(text, reading, refusal);
}

QString NoSignText(const QString& text) {
  return QStringLiteral("'%1' has a minus sign: this box takes only numbers without a sign.").arg(text);
}

QString WholeOnlyText(const QString& text) {
  return QStringLiteral("'%1' is not a whole number: this box takes only whole numbers.").arg(text);
}

bool CanBelongToNumber(QChar c) {
  if (c.isDigit() || Separator().contains(c)) return true;
  switch (c.unicode()) {
    case u'.':
    case u',':
    case u'-':
    case u'+':
    case u'E':
    case u'e':
      return true;
    default:
      return false;
  }
}

}  // namespace platform
