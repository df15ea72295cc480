#include "loads/Histogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace histogram {

Histogram Distribution(std::span<const double> values, int bins) {
  Histogram h;
  bins = std::max(bins, 1);
  h.shares.assign(static_cast<std::size_t>(bins), 0.0);
  h.cumulative.assign(static_cast<std::size_t>(bins), 0.0);

  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (double x : values)
    if (std::isfinite(x)) lo = std::min(lo, x), hi = std::max(hi, x);
  if (!(lo <= hi)) return h;  // no finite value

  h.minimum = lo;
  h.width = (hi - lo) / bins;
  std::vector<long> counts(static_cast<std::size_t>(bins), 0);
  for (double x : values) {
    if (!std::isfinite(x)) continue;
    // The maximum lands on the upper edge of the last bin; rounding may put
    // a value a hair past either end, so the index is kept inside.
    int k = h.width > 0 ? static_cast<int>(std::floor((x - lo) / h.width)) : 0;
    ++counts[static_cast<std::size_t>(std::clamp(k, 0, bins - 1))];
  }
  const double days = static_cast<double>(values.size());
  double total = 0;
  for (int k = 0; k < bins; ++k) {
    h.shares[k] = counts[k] / days;
    total += counts[k];
    h.cumulative[k] = total / days;
  }
  return h;
}

}  // namespace histogram
