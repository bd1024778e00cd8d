/*
 * Starts a program with posix_spawn and talks to it over two pipes until it ends. This process
 * keeps its ends in `stdin_` and `stdout_`. `status_` stays empty until the program has been
 * waited for, which tells the destructor whether there is still one to kill.
 */
#include "support/camera/child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

Child::Child(std::vector<std::string> words, std::filesystem::path error_file,
             std::vector<std::string> environment) {
  // These pointers lead into `words` and `environment`, which outlive the spawn; both arrays must
  // end in a null pointer.
  std::vector<char*> arguments;
  for (auto& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  std::vector<char*> variables;
  for (auto& variable : environment) variables.push_back(variable.data());
  const auto overridden = [&](std::string_view variable) {
    return std::ranges::any_of(environment, [&](const std::string& own) {
      // Compares up to and including the "=": an own PATH=/x replaces PATH but not PATH_INFO. An
      // entry has to contain "=", or the prefix is empty and matches everything.
      return variable.starts_with(own.substr(0, own.find('=') + 1));
    });
  };
  for (char** variable = environ; *variable; ++variable)
    if (!overridden(*variable)) variables.push_back(*variable);
  variables.push_back(nullptr);
  int in[2];
  int out[2];
  // O_CLOEXEC keeps these descriptors out of started programs, while the copies that dup2 makes
  // below stay open. Otherwise another child could hold the writing end of this one's input, and
  // closing it here would not end that input.
  EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0600);
  EXPECT_EQ(posix_spawn(&pid_, arguments[0], &actions, nullptr, arguments.data(), variables.data()), 0)
      << words[0];
  // The child's ends have to be closed here as well: while this process held `out[1]`, `stdout_`
  // would never reach its end.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  stdin_ = in[1];
  stdout_ = out[0];
}

Child::~Child() {
  close_stdin();
  if (!status_ && pid_ > 0) {
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGKILL);
    wait();
  }
  if (stdout_ >= 0) ::close(stdout_);
}

std::optional<std::string> Child::line() {
  std::string text;
  char character = 0;
  while (true) {
    // One byte at a time, so nothing past the line break is taken. An empty line gives "", and a
    // last line without a break still counts.
    const auto got = ::read(stdout_, &character, 1);
    if (got <= 0) return text.empty() ? std::nullopt : std::optional(text);
    if (character == '\n') return text;
    text += character;
  }
}

std::string Child::rest() {
  std::string text;
  while (auto next = line()) text += *next + "\n";
  return text;
}

void Child::close_stdin() {
  if (stdin_ >= 0) ::close(std::exchange(stdin_, -1));
}

// Only for use before `wait`: once the process has been reaped, its number may belong to another.
void Child::signal(int number) const {
  ::kill(pid_, number);
}

int Child::wait() {
  // A process can be reaped only once, so the status is kept. It is the raw waitpid value: on
  // Linux, exit code 3 gives 768.
  if (!status_) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = status;
  }
  return *status_;
}
