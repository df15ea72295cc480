// How much memory a run may take. Sizing a table zero-fills it, so memory
// promised but not there would end the program while a run is set up, or
// the kernel would end it part way: the sizes are checked first, against
// what the system and the process's control group still allow, with a
// margin kept free for the rest of the program.
#pragma once

#include <string>

namespace memorybudget {

// Share of the available memory kept free.
inline constexpr double kMarginShare = 0.10;

// Where the limits are read; tests point these at a tree of their own.
struct Sources {
  std::string meminfo = "/proc/meminfo";
  std::string cgroupRoot = "/sys/fs/cgroup";
  std::string cgroupFile = "/proc/self/cgroup";
};

// Bytes the process's control group still allows (its limit less its usage,
// the least over the group and the groups above it), cgroup v2 (memory.max)
// or v1 (memory.limit_in_bytes); negative when no limit is set or none can
// be read.
double ControlGroupHeadroom(const Sources& sources = Sources());

// Bytes this process may still take: the least of what the system has
// available (free swap included), its physical memory and the control
// group's headroom; 0 when none of them can be told.
double AvailableBytes(const Sources& sources = Sources());

// Whether `bytes` fit in `available` with the margin kept free; an unknown
// (0) availability lets everything through.
bool Fits(double bytes, double available);

// Bytes of the working arrays of one model run over `days` days on
// `threads` threads: the per-day series between the two phases, the land
// phases in flight and the statistics' sorted copies.
double RunWorkingBytes(double days, int threads);

// "<what> (N MB needed; M MB available, of which 10 % is kept free)." (the
// availability left out when it is unknown).
std::string Shortfall(const std::string& what, double bytes, double available);

}  // namespace memorybudget
