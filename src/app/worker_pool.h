#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessaron::app {

/// Starts jobs in the order they were posted, on threads that it makes as they are needed. With a limit of
/// one thread the jobs also end in that order. Destruction waits for every job posted.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t max_threads) : max_threads_(max_threads) {}
  ~WorkerPool();

  /// `job` must not throw.
  void post(std::function<void()> job);

 private:
  void work();

  const std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_threads_ = 0;
  bool closing_ = false;
};

/// Runs the jobs of one key one after another, in the order they were posted, and those of different keys
/// side by side on a pool. It must outlive the jobs that the pool still holds.
class TurnsByKey {
 public:
  explicit TurnsByKey(WorkerPool& pool) : pool_(pool) {}

  /// `job` must not throw.
  void post(std::string key, std::function<void()> job);

 private:
  void drain(const std::string& key);

  WorkerPool& pool_;
  std::mutex mutex_;
  std::map<std::string, std::deque<std::function<void()>>, std::less<>> waiting_;
};

}  // namespace tessaron::app
