#include "support/update/feed.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "json/json.h"

namespace tessaron::test {

UpdateFeed::UpdateFeed() {
  const std::string script = source_path("tests/support/update-feed/feed.py");
  std::vector<std::string> words{"/usr/bin/python3", script, "--dir", dir.path().string()};
  std::vector<char*> arguments;
  for (auto& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  EXPECT_EQ(posix_spawn(&server_, arguments[0], &actions, nullptr, arguments.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  // The first line says where it listens, once it does.
  std::string line;
  char character = 0;
  while (::read(out[0], &character, 1) == 1 && character != '\n') line += character;
  ::close(out[0]);
  const auto announced = json::parse(line);
  EXPECT_TRUE(announced) << "the update feed did not start: " << line;
  if (announced) port = static_cast<u16>((*announced)["port"].integer().value_or(0));
}

UpdateFeed::~UpdateFeed() {
  if (server_ > 0 && ::kill(server_, SIGKILL) == 0) ::waitpid(server_, nullptr, 0);
}

std::string UpdateFeed::url(std::string_view path) const {
  return fmt::format("https://localhost:{}/{}", port, path);
}

void UpdateFeed::publish(const fs::path& file, const std::string& name) const {
  fs::copy_file(file, dir / "files" / name, fs::copy_options::overwrite_existing);
}

void UpdateFeed::publish_text(std::string_view text, const std::string& name) const {
  EXPECT_TRUE(write_file_atomically(dir / "files" / name, text));
}

void UpdateFeed::set_fault(std::string_view fault) const {
  if (fault.empty()) {
    fs::remove(dir / "fault");
  } else {
    EXPECT_TRUE(write_file_atomically(dir / "fault", fault));
  }
}

std::vector<std::string> UpdateFeed::requests() const {
  std::vector<std::string> paths;
  const auto log = read_file(dir / "requests.log").value_or("");
  for (const auto line : split(log, '\n')) {
    if (!line.empty()) paths.emplace_back(line);
  }
  return paths;
}

}  // namespace tessaron::test
