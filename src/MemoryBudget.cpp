#include "MemoryBudget.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "CResultsSet.h"
#include "TextFile.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace memorybudget {
namespace {

constexpr double kBytesPerMB = 1024.0 * 1024.0;
// A v1 group without a limit reports one near 2^63.
constexpr double kNoLimit = 1e18;

// Float columns of the per-day series a run keeps: land outflows (3),
// abstraction, six reach inputs and the deposition.
constexpr int kRunSeries = 11;
// Per land phase in flight: deposition, three outflows and a station's five
// driving-data columns.
constexpr int kPhaseSeries = 9;
// Per thread working on statistics: a reach's whole-run series of every
// statistics variable and their sorted copy.
constexpr int kStatisticsCopies = 2 * results::kStatVariables;

// `least` becomes the lesser of it and `headroom`; a negative value of
// either is no headroom known.
void TakeLeast(double& least, double headroom) {
  if (headroom >= 0.0) least = least < 0.0 ? headroom : std::min(least, headroom);
}

// The first number of a file, or negative when it holds none ("max").
double ReadNumber(const std::string& path) {
  textio::TextInput in = textio::OpenRead(path);
  std::string line;
  double value = -1.0;
  if (!in || !textio::GetLine(in, line) || !textio::ParseDouble(line, value)) return -1.0;
  return value;
}

// The process's group paths: v2 ("0::/path") and v1 memory ("N:...memory...:/path").
void GroupPaths(const std::string& cgroupFile, std::string& unified, std::string& memory) {
  textio::TextInput in = textio::OpenRead(cgroupFile);
  std::string line;
  while (in && textio::GetLine(in, line)) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (line.compare(0, first, "0") == 0 && controllers.empty()) unified = path;
    for (std::string_view c : textio::Words(controllers, ","))
      if (c == "memory") memory = path;
  }
}

// The least headroom from `dir` up to `mount`, reading `limitName` and
// `usageName` at each level; negative when no level has a limit.
double LeastHeadroom(const std::filesystem::path& mount, std::filesystem::path dir, const char* limitName,
                     const char* usageName) {
  double least = -1.0;
  namespace fs = std::filesystem;
  std::error_code ec;
  // A path the process cannot see (another namespace) leaves the mount's own.
  if (!fs::is_directory(dir, ec)) dir = mount;
  for (;;) {
    const double limit = ReadNumber((dir / limitName).string());
    if (limit >= 0.0 && limit < kNoLimit) {
      const double usage = std::max(0.0, ReadNumber((dir / usageName).string()));
      TakeLeast(least, std::max(0.0, limit - usage));
    }
    if (dir == mount || !dir.has_parent_path() || dir.parent_path() == dir) break;
    const fs::path parent = dir.parent_path();
    if (parent.native().size() < mount.native().size()) break;
    dir = parent;
  }
  return least;
}

std::filesystem::path Below(const std::filesystem::path& mount, const std::string& path) {
  return std::filesystem::path(mount.string() + (path.empty() || path == "/" ? "" : path)).lexically_normal();
}

}  // namespace

double ControlGroupHeadroom(const Sources& sources) {
  namespace fs = std::filesystem;
  std::string unified, memory;
  GroupPaths(sources.cgroupFile, unified, memory);
  const fs::path root = fs::path(sources.cgroupRoot).lexically_normal();
  double least = -1.0;
  // v2 is mounted at the root, or at unified/ beside the v1 controllers.
  std::error_code ec;
  for (const fs::path& mount : {root, root / "unified"})
    if (fs::exists(mount / "cgroup.controllers", ec))
      TakeLeast(least, LeastHeadroom(mount, Below(mount, unified), "memory.max", "memory.current"));
  const fs::path v1 = root / "memory";
  if (fs::is_directory(v1, ec))
    TakeLeast(least, LeastHeadroom(v1, Below(v1, memory), "memory.limit_in_bytes", "memory.usage_in_bytes"));
  return least;
}

double AvailableBytes(const Sources& sources) {
  double available = 0.0;
  auto take = [&available](double bytes) {
    if (bytes >= 0.0) available = available > 0.0 ? std::min(available, bytes) : bytes;
  };
  textio::TextInput meminfo = textio::OpenRead(sources.meminfo);
  if (meminfo) {
    double availableKB = -1.0;
    double swapFreeKB = 0.0;
    std::string line;
    while (textio::GetLine(meminfo, line)) {
      double kB = 0.0;
      if (textio::Scan(line.c_str(), "MemAvailable: %lf", &kB) == 1) availableKB = kB;
      if (textio::Scan(line.c_str(), "SwapFree: %lf", &kB) == 1) swapFreeKB = kB;
    }
    if (availableKB >= 0.0) take((availableKB + swapFreeKB) * 1024.0);
  }
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) take(static_cast<double>(pages) * static_cast<double>(pageSize));
#endif
  const double group = ControlGroupHeadroom(sources);
  if (group >= 0.0) available = available > 0.0 ? std::min(available, group) : std::max(group, 1.0);
  return available;
}

bool Fits(double bytes, double available) {
  if (!(available > 0.0)) return true;
  return bytes + kMarginShare * available <= available;
}

double RunWorkingBytes(double days, int threads) {
  const double t = std::max(1, threads);
  const double phases = t > 1 ? 2.0 * t : 1.0;
  return days * (kRunSeries * sizeof(float) + phases * kPhaseSeries * sizeof(float) +
                 t * kStatisticsCopies * sizeof(double));
}

std::string Shortfall(const std::string& what, double bytes, double available) {
  std::string text = what + textio::Format(" (%.0f MB needed", std::ceil(bytes / kBytesPerMB));
  if (available > 0.0)
    text += textio::Format("; %.0f MB available, of which %.0f %% is kept free", available / kBytesPerMB,
                           kMarginShare * 100.0);
  return text + ").";
}

}  // namespace memorybudget
