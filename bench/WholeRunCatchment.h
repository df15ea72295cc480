// The catchment of the whole-run benchmarks: by default 50 reaches (a main
// river of 10 reaches and four tributaries of 10 reaches each), 6 landscape
// units, 10 years of daily weather.
#pragma once

#include "../examples/BranchedCatchment.h"
#include "DATECL.h"

namespace bench {

inline constexpr int kStreams = 5;
inline constexpr int kReachesPerStream = 10;
inline constexpr int kUnits = example::kUnitCount;
inline constexpr int kFirstYear = 2001;
inline constexpr int kYears = 10;
inline constexpr int kDays = 3653;  // 1 January 2001 to 1 January 2011

using Catchment = example::Catchment;
inline Catchment Build() { return example::Build(kStreams, kReachesPerStream, kDays); }

// Days from 1 January 2001 to 1 January of the year after the `years`-th,
// both counted, as the default run has always had them.
inline int DaysOfYears(int years) {
  const double span = dateCl::Date(1, 1, kFirstYear + years).julianDay - dateCl::Date(1, 1, kFirstYear).julianDay;
  return static_cast<int>(span) + 1;
}

// The same shape grown or shrunk: five streams of `reaches` / 5 reaches each
// (the tributaries join the main river's reaches 3, 5, 7 and 9 where it has
// them), over `years` years from 1 January 2001.
inline Catchment Build(int reaches, int years) {
  return example::Build(kStreams, reaches / kStreams, DaysOfYears(years));
}

}  // namespace bench
