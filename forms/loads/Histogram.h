// Frequency distribution of one daily series, as the distributions window
// draws it: equal bins from the series' minimum to its maximum, each bin's
// share of all days and the running total of those shares.
#pragma once

#include <span>
#include <vector>

namespace histogram {

inline constexpr int kDistributionBins = 20;

struct Histogram {
  double minimum = 0;
  double width = 0;             // of every bin; 0 for a constant series
  std::vector<double> shares;   // per bin, of all days
  std::vector<double> cumulative;  // shares of bins 0..k together

  // Lower edge of bin k.
  double Bound(int k) const { return minimum + k * width; }
};

// Bins cover [minimum, maximum] whole: bin k holds the values in
// [Bound(k), Bound(k + 1)), the last bin includes the maximum, and a constant
// series puts every day in bin 0. Non-finite values are left out of the
// counts but still count as days, so shares stay shares of the whole run.
// An empty series gives empty bins.
Histogram Distribution(std::span<const double> values, int bins = kDistributionBins);

}  // namespace histogram
