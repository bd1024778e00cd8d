#pragma once

#include <chrono>
#include <thread>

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

/// Whether `holds` came to hold within 90 s, asked every 50 ms.
bool eventually(auto holds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  for (; !holds(); std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
  return true;
}

/// Makes the host a master that trades as `Traffic` does: its settings, its menu, and an owner, whose id it
/// answers.
std::string open_traffic_master(HostProcess& master);

/// Whether a master came to listen on `port` within 90 s, as it does a moment after it says it will and again
/// after each start; if not, what its network last answered.
testing::AssertionResult listens_on(HostProcess& master, u16 port);

}  // namespace tessaron::test
