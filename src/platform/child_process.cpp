/*
 * Starts a program with pipes on its standard streams, hands out what it writes, and ends and
 * collects it. `spawn` makes both pipes, gives the child its ends and keeps the other two along
 * with a process descriptor. `wait` alone collects the process and remembers how it ended, which
 * `kill` heeds when it has only the number to go by. The destructor runs both before it closes the
 * descriptors.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "base/scope_exit.h"

extern char** environ;

namespace tessaron::platform {
namespace {

constexpr std::size_t output_piece_bytes = 4096;

// Called by number: this C library declares them without C linkage.
int open_process(pid_t pid) {
  // A failure gives -1, on which `kill` falls back to the process number.
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

void signal_process(int process, int signal) {
  ::syscall(SYS_pidfd_send_signal, process, signal, nullptr, 0);
}

void close_if_open(int descriptor) {
  if (descriptor >= 0) ::close(descriptor);
}

}  // namespace

Result<std::unique_ptr<ChildProcess>> ChildProcess::spawn(const fs::path& program,
                                                          const std::vector<std::string>& arguments) {
  std::array<int, 2> input{-1, -1};
  std::array<int, 2> output{-1, -1};
  if (::pipe2(input.data(), O_CLOEXEC) != 0) return system_failure(errno);
  if (::pipe2(output.data(), O_CLOEXEC) != 0) {
    // Kept first, because `close` may overwrite errno.
    const int error = errno;
    close_if_open(input[0]);
    close_if_open(input[1]);
    return system_failure(error);
  }
  // Runs on success and failure alike. While this process still held the output's write end,
  // `read_output` would never see the end of the stream.
  const ScopeExit close_child_ends([&] {
    close_if_open(input[0]);
    close_if_open(output[1]);
  });

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const ScopeExit destroy_actions([&] { posix_spawn_file_actions_destroy(&actions); });
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  // Whatever this process holds open (the LAN server's sockets, the database) stays here.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  std::vector<char*> words;
  std::string name = program.string();
  words.push_back(name.data());
  std::vector<std::string> copies = arguments;
  for (auto& word : copies) words.push_back(word.data());
  words.push_back(nullptr);

  pid_t pid = -1;
  if (const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, words.data(), environ)) {
    close_if_open(input[1]);
    close_if_open(output[0]);
    return system_failure(error);
  }
  // The number still names this child even if it has already ended, since an ended child keeps it
  // until it is collected.
  const int process = open_process(pid);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, process, input[1], output[0]));
}

ChildProcess::~ChildProcess() {
  // Without this, `wait` would block for as long as the program goes on running.
  kill();
  wait();
  close_if_open(input_);
  close_if_open(output_);
  close_if_open(process_);
}

std::optional<std::string> ChildProcess::read_output() {
  std::string piece(output_piece_bytes, '\0');
  while (true) {
    const auto got = ::read(output_, piece.data(), piece.size());
    if (got > 0) {
      piece.resize(static_cast<std::size_t>(got));
      return piece;
    }
    if (got == 0 || errno != EINTR) return std::nullopt;
  }
}

void ChildProcess::kill() const {
  if (process_ >= 0) {
    signal_process(process_, SIGKILL);
    return;
  }
  // Without a process descriptor the number is still ours until it is collected, which only `wait` does.
  if (!collected_) ::kill(pid_, SIGKILL);
}

ChildExit ChildProcess::wait() {
  // A second caller blocks here until the first has collected the child, and then gets the stored
  // answer.
  const std::lock_guard lock(waiting_);
  if (exit_) return *exit_;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    // No status can be had, so the exit is recorded with neither a code nor a signal.
    if (errno != EINTR) {
      collected_ = true;
      return *(exit_ = ChildExit{});
    }
  }
  collected_ = true;
  ChildExit ended;
  if (WIFEXITED(status)) ended.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return *(exit_ = ended);
}

}  // namespace tessaron::platform
