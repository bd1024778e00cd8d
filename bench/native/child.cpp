#include "child.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "base/log.h"

namespace tessaron::bench {

Child::Child(const fs::path& directory, std::vector<std::string> arguments) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&files, pipe_ends[0]);
  const auto program = fs::read_symlink("/proc/self/exe").string();
  what_ = arguments.empty() ? "child" : arguments.front();
  arguments.insert(arguments.begin(), {program, directory.string()});
  std::vector<char*> pointers;
  for (auto& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, program.c_str(), &files, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  close(pipe_ends[1]);
  output_ = pipe_ends[0];
  if (spawned != 0) throw std::runtime_error(fmt::format("could not start a {}", what_));
}

Child::~Child() {
  if (output_ >= 0) close(output_);
  // One that was not finished waits for a start that will not come, now that the run has failed.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool Child::ended() {
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = 0;
  ending_ = WIFSIGNALED(status) ? fmt::format("by signal {}", WTERMSIG(status))
                                : fmt::format("with status {}", WEXITSTATUS(status));
  return true;
}

std::string Child::finish() {
  std::string told;
  char buffer[4096];
  for (ssize_t got; (got = read(output_, buffer, sizeof buffer)) > 0;) told.append(buffer, got);
  close(std::exchange(output_, -1));
  int status = 0;
  const bool waited = pid_ > 0 && waitpid(std::exchange(pid_, 0), &status, 0) > 0;
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(fmt::format("a {} did not finish: {}", what_, told));
  return told;
}

}  // namespace tessaron::bench
