#pragma once

#include "net/http_client.h"
#include "support/support.h"

namespace tessaron::test {

/// A real `tessaron-headless` with a data directory of its own.
class HostProcess {
 public:
  HostProcess() { start(); }
  ~HostProcess() { kill(); }

  void start();
  /// As a power cut would: with no chance to tidy up.
  void kill();
  bool is_running() const { return process_ > 0; }

  /// The answer's envelope; null when the process did not answer.
  json::Value ask(const std::string& command, const json::Object& arguments = {});

  /// The data of a command that has to succeed.
  json::Value invoke(const std::string& command, const json::Object& arguments = {});

  const TempDir directory;

 private:
  pid_t process_ = 0;
  json::Value address_;
  net::HttpClient client_{net::Trust::any_certificate()};
};

}  // namespace tessaron::test
