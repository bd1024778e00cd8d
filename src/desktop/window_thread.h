#pragma once

#include <functional>
#include <future>
#include <type_traits>

namespace tessaron::desktop {

/// Queues `job` for the thread that runs the GTK main loop. Jobs run in the order they were posted.
void post_to_window_thread(std::function<void()> job);

/// Runs `job` on the window thread and waits for its value. Never call it from that thread.
template <class Job>
std::invoke_result_t<Job> on_window_thread(Job job) {
  auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Job>()>>(std::move(job));
  auto value = task->get_future();
  post_to_window_thread([task] { (*task)(); });
  return value.get();
}

}  // namespace tessaron::desktop
