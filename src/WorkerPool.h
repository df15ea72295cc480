// A few threads that take tasks in the order they were handed in. A run
// owns one for its land phases; tasks are coarse (a whole land phase), so a
// plain queue under one lock costs nothing worth measuring.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

class WorkerPool {
 public:
  // A task learns from the token that the pool is closing and should end early.
  using Task = std::function<void(std::stop_token)>;

  explicit WorkerPool(int threadCount) {
    threads_.reserve(static_cast<std::size_t>(threadCount));
    for (int i = 0; i < threadCount; ++i)
      threads_.emplace_back([this](std::stop_token stop) { Work(stop); });
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Asks the running tasks to stop, drops those not started and waits for
  // the threads, so that nothing a task uses is freed under it.
  ~WorkerPool() {
    for (std::jthread& t : threads_) t.request_stop();
    wake_.notify_all();
    threads_.clear();
  }

  void Submit(Task task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

 private:
  void Work(std::stop_token stop) {
    for (;;) {
      Task task;
      {
        std::unique_lock lock(mutex_);
        if (!wake_.wait(lock, stop, [this] { return !tasks_.empty(); })) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task(stop);
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Task> tasks_;
  std::vector<std::jthread> threads_;  // last: joined before the queue goes
};
