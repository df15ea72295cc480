// The memory a run may take: the margin kept free and the control group's
// limit, read from a tree laid out as the system lays it out.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "CModel.h"
#include "CParSet.h"
#include "MemoryBudget.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct File {
  // Relative to the fake cgroup mount root.
  const char* path;  // below the fake cgroup root
  const char* text;
};

// A fake cgroup mount with the given files and the process's own /proc/self/cgroup.
memorybudget::Sources FakeTree(const test::TempDir& dir, const std::vector<File>& files, const std::string& cgroup) {
  memorybudget::Sources sources;
  sources.cgroupRoot = dir.Path("cgroup");
  fs::create_directories(sources.cgroupRoot);
  for (const File& f : files) {
    const fs::path p = fs::path(sources.cgroupRoot) / f.path;
    fs::create_directories(p.parent_path());
    // Writes each file relative to the temporary directory, after creating its parent folders.
    dir.Write(fs::relative(p, dir.root()).string(), f.text);
  }
  sources.cgroupFile = dir.Write("self-cgroup", cgroup);
  // The system side of the budget: MemAvailable 50 kB plus SwapFree 14 kB.
  sources.meminfo = dir.Write("meminfo", "MemTotal: 100 kB\nMemAvailable: 50 kB\nSwapFree: 14 kB\n");
  return sources;
}

TEST(MemoryBudget, ControlGroupHeadroomIsTheLeastLimitLessUsageUpTheTree) {
  struct Case {
    const char* what;
    std::vector<File> files;
    const char* cgroup;
    // Expected limit minus usage in bytes, taking the least over the levels.
    double headroom;  // negative: no limit
  } cases[] = {
      {"v2, limit on the parent only",
       {{"cgroup.controllers", "memory"}, {"app/memory.max", "1000\n"}, {"app/memory.current", "400\n"},
        {"app/run/memory.max", "max\n"}, {"app/run/memory.current", "300\n"}},
       "0::/app/run\n", 600},
      {"v2, the tighter of two levels",
       {{"cgroup.controllers", ""}, {"app/memory.max", "1000"}, {"app/memory.current", "100"},
        {"app/run/memory.max", "500"}, {"app/run/memory.current", "450"}},
       "0::/app/run\n", 50},
      {"v2, no limit anywhere",
       {{"cgroup.controllers", ""}, {"memory.max", "max"}, {"app/memory.max", "max"}}, "0::/app\n", -1},
      {"v2, usage above the limit", {{"cgroup.controllers", ""}, {"memory.max", "100"}, {"memory.current", "150"}},
       "0::/\n", 0},
      {"v2, the process's path not visible: the mount's own limit",
       {{"cgroup.controllers", ""}, {"memory.max", "3000"}, {"memory.current", "1000"}}, "0::/host/slice/box\n",
       2000},
      {"v1 memory controller, the unlimited root ignored",
       {{"memory/memory.limit_in_bytes", "9223372036854771712"}, {"memory/memory.usage_in_bytes", "5"},
        {"memory/box/memory.limit_in_bytes", "2000"}, {"memory/box/memory.usage_in_bytes", "500"}},
       "5:cpuacct,cpu:/x\n4:memory:/box\n0::/\n", 1500},
      {"hybrid: v2 under unified/ and v1 beside it, the least of both",
       {{"unified/cgroup.controllers", ""}, {"unified/u/memory.max", "700"}, {"unified/u/memory.current", "200"},
        {"memory/v/memory.limit_in_bytes", "900"}, {"memory/v/memory.usage_in_bytes", "100"}},
       "4:memory:/v\n0::/u\n", 500},
      {"no cgroup file system", {}, "0::/\n", -1},
  };
  // Each case builds its own temporary tree, so files do not carry over between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const double headroom = memorybudget::ControlGroupHeadroom(FakeTree(dir, c.files, c.cgroup));
    if (c.headroom < 0)
      EXPECT_LT(headroom, 0.0);
    else
      EXPECT_EQ(headroom, c.headroom);
  }
}

TEST(MemoryBudget, AvailableIsTheLeastOfTheSystemAndTheGroup) {
  test::TempDir dir;
  // The system: 50 kB available and 14 kB of free swap.
  memorybudget::Sources sources = FakeTree(dir, {{"cgroup.controllers", ""}, {"memory.max", "max"}}, "0::/\n");
  // 64 kB = 65536 bytes, since memory.max is max.
  EXPECT_EQ(memorybudget::AvailableBytes(sources), 64.0 * 1024.0);
  dir.Write("cgroup/memory.max", "20000");
  dir.Write("cgroup/memory.current", "1000");
  // The group now allows 20000 − 1000 = 19000 bytes, which is less than 65536.
  EXPECT_EQ(memorybudget::AvailableBytes(sources), 19000.0);
}

TEST(MemoryBudget, TenPercentOfWhatIsAvailableIsKeptFree) {
  struct Case {
    double bytes;
    double available;
    bool fits;
  } cases[] = {
      {0, 100, true}, {89.9, 100, true}, {90, 100, true}, {90.5, 100, false}, {100, 100, false},
      {1e30, 0, true},  // availability unknown
  };
  // A run fits when it needs at most 90 % of what is available; zero availability counts as
  // unknown and always fits.
  for (const Case& c : cases) EXPECT_EQ(memorybudget::Fits(c.bytes, c.available), c.fits) << c.bytes;
  // 3.5 MiB is reported as 4 MB.
  EXPECT_EQ(memorybudget::Shortfall("The run", 3.5 * 1048576, 100 * 1048576),
            "The run (4 MB needed; 100 MB available, of which 10 % is kept free).");
  // With nothing known to be available, the message leaves out the availability clause.
  EXPECT_EQ(memorybudget::Shortfall("The run", 1048576, 0), "The run (1 MB needed).");
}

// A run of two billion days used to end in std::bad_alloc or at the hands of
// the kernel while the model sized its per-day series.
TEST(MemoryBudget, ModelWhoseWorkingArraysCannotFitIsRefusedWithTheSizes) {
  CParSet parameters;
  // INT_MAX days of per-day series cannot fit in memory.
  parameters.timeSteps = INT_MAX;
  try {
    CModel model(parameters);
    FAIL() << "a model of " << parameters.timeSteps << " days was built";
  } catch (const RunRefused& e) {
    const std::string text = e.what();
    // The refusal names the day count and the available memory.
    EXPECT_NE(text.find("Not enough memory for the run's working arrays over 2147483647 days"), std::string::npos)
        << text;
    EXPECT_NE(text.find(" MB available, of which 10 % is kept free)."), std::string::npos) << text;
  }
}

}  // namespace
