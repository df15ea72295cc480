/*
 * Reads a landscape item from a stream. The start and end dates are written as day, separator,
 * month, separator, year, followed by one value per unit; the separators are read but not checked.
 */
#include "CLandItem.h"

#include <stdexcept>

namespace {

bool ReadDate(std::istream& in, dateCl::Date& date) {
  int day = 0, month = 0, year = 0;
  char separator1 = 0, separator2 = 0;
  if (!(in >> day >> separator1 >> month >> separator2 >> year)) return false;
  date = dateCl::Date(month, day, year);
  return true;
}

}  // namespace

CLandItem::CLandItem(int count_) : count(count_) {
  if (count_ < 0) throw std::invalid_argument("negative landscape-unit count");
  values.assign(static_cast<std::size_t>(count_), 0.0);
}

std::istream& operator>>(std::istream& in, CLandItem& item) {
  // On failure the stream keeps its fail state, and the item keeps whatever was read before the
  // failure.
  if (!ReadDate(in, item.start) || !ReadDate(in, item.end)) return in;
  item.values.resize(static_cast<std::size_t>(item.count));
  for (double& value : item.values)
    if (!(in >> value)) return in;
  return in;
}
