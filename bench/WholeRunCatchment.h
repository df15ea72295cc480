// The catchment of the whole-run benchmarks: 50 reaches (a main river of 10
// reaches and four tributaries of 10 reaches each), 6 landscape units, 10
// years of daily weather.
#pragma once

#include "../examples/BranchedCatchment.h"

namespace bench {

inline constexpr int kStreams = 5;
inline constexpr int kReachesPerStream = 10;
inline constexpr int kUnits = example::kUnitCount;
inline constexpr int kDays = 3653;  // 1 January 2001 to 31 December 2010

using Catchment = example::Catchment;
inline Catchment Build() { return example::Build(kStreams, kReachesPerStream, kDays); }

}  // namespace bench
