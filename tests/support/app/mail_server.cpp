#include "support/app/mail_server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "json/json.h"

namespace tessaron::test {

MailServer::MailServer(Options options) {
  const std::string script = source_path("tests/support/mail-server/mail_server.py");
  std::vector<std::string> words{"/usr/bin/python3", script,       "--dir",         dir.path().string(),
                                 "--mode",           options.mode, "--certificate", options.certificate};
  for (const auto& user : options.users) words.insert(words.end(), {"--user", user});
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
  EXPECT_TRUE(announced) << "the mail server did not start: " << line;
  if (announced) port = static_cast<u16>((*announced)["port"].integer().value_or(0));
}

MailServer::~MailServer() {
  if (server_ > 0 && ::kill(server_, SIGKILL) == 0) ::waitpid(server_, nullptr, 0);
}

std::vector<std::string> MailServer::messages() const {
  std::vector<std::string> found;
  if (!fs::exists(dir / "messages")) return found;
  for (const auto& entry : fs::directory_iterator(dir / "messages"))
    found.push_back(read_file(entry.path()).value_or(""));
  return found;
}

std::vector<json::Value> MailServer::envelopes() const {
  std::vector<json::Value> found;
  const auto text = read_file(dir / "envelopes.jsonl").value_or("");
  for (const auto line : split(text, '\n')) {
    if (auto envelope = json::parse(line)) found.push_back(*std::move(envelope));
  }
  return found;
}

}  // namespace tessaron::test
