// The worker pool takes its tasks in the order they were handed in.

#include <gtest/gtest.h>

#include <latch>
#include <vector>

#include "WorkerPool.h"

namespace {

TEST(WorkerPoolTest, OneThreadRunsTheQueuedTasksInTheOrderTheyWereHandedIn) {
  std::latch release(1), done(5);
  std::vector<int> order;
  {
    WorkerPool pool(1);
    // The one thread is held, so tasks 1 to 5 all wait in the queue.
    pool.Submit([&](std::stop_token) { release.wait(); });
    for (int task = 1; task <= 5; ++task)
      pool.Submit([&, task](std::stop_token) {
        order.push_back(task);
        done.count_down();
      });
    release.count_down();
    done.wait();
  }
  EXPECT_EQ(order, std::vector<int>({1, 2, 3, 4, 5}));
}

}  // namespace
