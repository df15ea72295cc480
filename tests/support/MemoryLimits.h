// Limits for the memory checks to read in place of the system's: a machine
// with a given amount available and no control group.
#pragma once

#include <cmath>
#include <string>

#include "MemoryBudget.h"
#include "support/TempDir.h"

namespace test {

// Sources that tell of `bytes` available (to the kilobyte above), written in `dir`.
inline memorybudget::Sources MemoryAvailable(const TempDir& dir, double bytes) {
  memorybudget::Sources sources;
  sources.meminfo =
      dir.Write("meminfo", "MemAvailable: " + std::to_string(static_cast<long long>(std::ceil(bytes / 1024.0))) +
                               " kB\nSwapFree: 0 kB\n");
  sources.cgroupRoot = dir.Path("no-cgroup");
  sources.cgroupFile = dir.Path("no-cgroup-list");
  return sources;
}

}  // namespace test
