#include "support/support.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>

#include "base/ids.h"

namespace tessaron::test {

void abandon(std::string_view why, std::source_location where) {
  throw std::runtime_error(fmt::format("{}:{}: {}", where.file_name(), where.line(), why));
}

json::Value parsed(std::string_view text, std::source_location where) {
  return must(json::parse(text), where);
}

std::pair<int, json::Value> start_stand_in(std::vector<std::string> words) {
  std::vector<char*> arguments;
  for (auto& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t process = 0;
  EXPECT_EQ(posix_spawn(&process, arguments[0], &actions, nullptr, arguments.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  // The first line says where it listens, once it does.
  std::string line;
  char character = 0;
  while (::read(out[0], &character, 1) == 1 && character != '\n') line += character;
  ::close(out[0]);
  auto announced = json::parse(line);
  EXPECT_TRUE(announced) << words[1] << " did not start: " << line;
  return {process, announced ? *std::move(announced) : json::Value()};
}

void stop_stand_in(int process) {
  if (process > 0 && ::kill(process, SIGKILL) == 0) ::waitpid(process, nullptr, 0);
}

namespace {

/// Holds a port for this process by a lock on a file named after it, so that a test process beside it, which
/// would find the port free whenever this one's server is down between two starts, does not take it. The
/// newest leases are kept until the process ends; an old one is given back once many more have been taken.
bool lease(u16 port) {
  constexpr std::size_t kept = 256;
  static std::deque<int> held;
  static const fs::path folder = [] {
    auto path = fs::temp_directory_path() / "tessaron-test-ports";
    std::error_code ignored;
    fs::create_directories(path, ignored);
    return path;
  }();
  const int file = ::open((folder / std::to_string(port)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (file < 0) return false;
  if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    ::close(file);
    return false;
  }
  held.push_back(file);
  if (held.size() > kept) {
    ::close(held.front());
    held.pop_front();
  }
  return true;
}

}  // namespace

u16 free_port() {
  // Below the range that the system hands out for outgoing connections, which a test's many connections would
  // otherwise take the port from before its server binds it. Picked at random, so that tests running beside
  // one another rarely try the same one, and leased, so that they never hold it at once.
  static std::mutex guard;
  const std::scoped_lock locked(guard);
  thread_local std::mt19937 random{std::random_device{}()};
  constexpr u16 lowest = 20000;
  constexpr u16 count = 12000;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto port = static_cast<u16>(lowest + random() % count);
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    if (bound && lease(port)) return port;
  }
  throw std::runtime_error("no free port of 127.0.0.1 among those tried");
}

fs::path source_path(const fs::path& relative) {
  // Test programs are in <source tree>/<build directory>/bin.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / relative;
}

TempDir::TempDir() : path_(fs::temp_directory_path() / ("tessaron-test-" + new_id())) {
  fs::create_directory(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace tessaron::test

void tessaron::json::PrintTo(const Value& value, std::ostream* out) {
  *out << value.dump();
}
