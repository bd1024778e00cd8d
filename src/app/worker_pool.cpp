/*
 * Queues jobs under a mutex and runs them unlocked, on threads started on demand. A key enters the
 * pool once per busy spell, and that one drain runs its queue until it is empty. Closing lets the
 * threads finish the queue before they are joined.
 */
#include "app/worker_pool.h"

namespace tessaron::app {

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::post(std::function<void()> job) {
  const std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
  // A notified thread still counts as idle until it wakes, so two quick posts to one idle thread
  // compare 2 > 1 and start another if the limit allows.
  if (jobs_.size() > idle_threads_ && threads_.size() < max_threads_ && !closing_) {
    threads_.emplace_back(&WorkerPool::work, this);
  }
  changed_.notify_one();
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_threads_;
    changed_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    --idle_threads_;
    if (jobs_.empty()) return;

    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
  }
}

void TurnsByKey::post(std::string key, std::function<void()> job) {
  const std::lock_guard lock(mutex_);
  auto& queue = waiting_[key];
  queue.push_back(std::move(job));
  // The first job of an idle key starts a drain; the later ones wait in its queue.
  if (queue.size() == 1) pool_.post([this, key = std::move(key)] { drain(key); });
}

void TurnsByKey::drain(const std::string& key) {
  std::unique_lock lock(mutex_);
  while (true) {
    auto& queue = waiting_.find(key)->second;
    auto job = std::move(queue.front());
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    auto& after = waiting_.find(key)->second;
    // The moved-from job kept its place while it ran, so a post meanwhile saw a size above one and
    // started no second drain.
    after.pop_front();
    if (after.empty()) {
      waiting_.erase(key);
      return;
    }
  }
}

}  // namespace tessaron::app
