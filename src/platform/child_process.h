#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"

namespace tessaron::platform {

/// How a child process ended: its exit code, or the signal that ended it.
struct ChildExit {
  std::optional<int> code;
  std::optional<int> signal;
};

/// A program started beside this one, that must not outlive it. Its standard input is a pipe that only this
/// process holds, closed on exec, so that a program which ends when its input closes also ends when this one
/// exits or runs afresh. Its standard output and error come back through one pipe. It inherits no other
/// descriptor, and its process is named by a descriptor, so that ending it can never reach a process that
/// took its number after it ended. Any thread may use it.
class ChildProcess {
 public:
  /// Starts `program` with exactly `arguments` and this process's environment.
  static Result<std::unique_ptr<ChildProcess>> spawn(const fs::path& program,
                                                     const std::vector<std::string>& arguments);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  /// Ends it if it still runs, and collects it.
  ~ChildProcess();

  pid_t pid() const { return pid_; }

  /// The next piece of what it writes, as it came; none once it has closed its output. One thread reads.
  std::optional<std::string> read_output();

  /// Ends it at once; nothing happens when it has already ended.
  void kill() const;

  /// Waits until it has ended and answers how. Once collected, later calls answer the same.
  ChildExit wait();

 private:
  ChildProcess(pid_t pid, int process, int input, int output)
      : pid_(pid), process_(process), input_(input), output_(output) {}

  pid_t pid_;
  int process_;  ///< The process's descriptor.
  int input_;
  int output_;
  std::mutex waiting_;
  std::optional<ChildExit> exit_;
  std::atomic<bool> collected_ = false;
};

}  // namespace tessaron::platform
