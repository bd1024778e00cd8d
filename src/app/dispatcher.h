#pragma once

#include <functional>
#include <string>

#include "app/worker_pool.h"

namespace tessaron::app {

class Application;

/// One call of a named command, as a host delivers it.
struct Invocation {
  std::string command;
  std::string arguments;  ///< JSON text; empty for none.
  std::string window;     ///< The label of the calling window.

  /// Called once, on any thread, with the text of the answer's envelope.
  std::function<void(std::string)> answer;
};

/// Hands each invocation to the lane of its command. Destruction waits until all are answered.
class Dispatcher {
 public:
  explicit Dispatcher(Application& application) : application_(application) {}

  /// Returns at once.
  void dispatch(Invocation invocation);

  /// Runs `job` in its turn among the ordered commands.
  void run_in_order(std::function<void()> job) { ordered_.post(std::move(job)); }

 private:
  static constexpr std::size_t max_slow_commands = 32;

  Application& application_;
  WorkerPool shell_{1};
  TurnsByKey ports_{slow_};  // Before the pool that runs its turns, and so outlives them.
  WorkerPool slow_{max_slow_commands};
  WorkerPool ordered_{1};  // Last, and so drained first: it hands the slow commands on.
};

}  // namespace tessaron::app
