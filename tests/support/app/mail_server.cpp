/*
 * Starts the mail server's script as a separate process and reads back what it stores in `dir`, so
 * tests see the mail through files and not through a connection.
 */
#include "support/app/mail_server.h"

#include "base/files.h"
#include "base/text.h"
#include "json/json.h"

namespace tessaron::test {

MailServer::MailServer(Options options) {
  const std::string script = source_path("tests/support/mail-server/mail_server.py");
  std::vector<std::string> words{"/usr/bin/python3", script,       "--dir",         dir.path().string(),
                                 "--mode",           options.mode, "--certificate", options.certificate};
  for (const auto& user : options.users) words.insert(words.end(), {"--user", user});
  const auto [process, announced] = start_stand_in(std::move(words));
  server_ = process;
  // The announcement carries the port that the server took; without an integer there, `port` is 0.
  port = static_cast<u16>(announced["port"].integer().value_or(0));
}

MailServer::~MailServer() {
  // The body runs before the members are destroyed, so the server is stopped while `dir` still
  // exists.
  stop_stand_in(server_);
}

std::vector<std::string> MailServer::messages() const {
  std::vector<std::string> found;
  // Without the directory there are no messages; iterating over a missing one would throw.
  if (!fs::exists(dir / "messages")) return found;
  for (const auto& entry : fs::directory_iterator(dir / "messages"))
    found.push_back(read_file(entry.path()).value_or(""));
  return found;
}

std::vector<json::Value> MailServer::envelopes() const {
  std::vector<json::Value> found;
  const auto text = read_file(dir / "envelopes.jsonl").value_or("");
  for (const auto line : split(text, '\n')) {
    // A line that does not parse, such as one only half written, is left out.
    if (auto envelope = json::parse(line)) found.push_back(*std::move(envelope));
  }
  return found;
}

}  // namespace tessaron::test
