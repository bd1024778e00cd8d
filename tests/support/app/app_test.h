#pragma once

#include <mutex>

#include "app/application.h"
#include "app/windowless_shell.h"
#include "support/support.h"

namespace tessaron::test {

/// A shell that remembers what was asked of it.
class RecordingShell final : public app::WindowlessShell {
 public:
  void restart() override { ++restarts; }
  Result<> open_file(const fs::path& file) override;
  /// Nothing is switched off: the action is recorded, and `power_answer` answered.
  Result<> ask_for_power(platform::PowerAction action) override;

  std::string web_origin() override { return origin; }
  /// `sidecar` when it is set, else the program beside the test's own.
  Result<fs::path> sidecar_program(std::string_view name) override {
    return sidecar ? *sidecar : WindowlessShell::sidecar_program(name);
  }

  /// The payloads of one event so far, oldest first.
  std::vector<json::Value> emitted(std::string_view event) const;
  /// Everything that the windows have been told so far, as it was sent.
  std::vector<std::string> broadcasts() const;

  std::atomic<int> restarts = 0;
  std::vector<std::string> opened;
  std::vector<platform::PowerAction> power_asked;
  Result<> power_answer;
  std::string origin = "tessaron://app";
  std::optional<Result<fs::path>> sidecar;

 private:
  void broadcast(std::string message) override;

  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
};

/// A whole application on a fresh data directory, not set up, whose commands are invoked as the front end
/// does.
class AppTest : public ::testing::Test {
 protected:
  using Where = std::source_location;

  AppTest() { must(start()); }

  /// Stops the application if it runs, and starts it afresh on the same data directory.
  Result<> start();

  /// Starts afresh as a device paired in this role with a master that is out of reach.
  void start_as_paired(const std::string& role = "terminal", const std::string& device_id = "till-1",
                       const std::string& device_name = "Till");

  /// The exact text of the answer: `{"status":…}`.
  std::string answer(const std::string& command, const std::string& arguments = "{}",
                     const std::string& window = "main");

  /// The value of a command that has to succeed.
  json::Value invoke(const std::string& command, const std::string& arguments = "{}",
                     Where where = Where::current());

  /// How a command failed: "FORBIDDEN: …" for a rejection, and otherwise the message alone.
  std::string failure(const std::string& command, const std::string& arguments = "{}");

  /// Runs `action` with the engine of a device that `setup_master` has made the master.
  template <class Action>
  auto with_engine(Action action) {
    const auto lease = application->runtime().lease();
    return action(*must(lease.require_engine()));
  }

  TempDir home;
  const fs::path data_directory = home / "data";
  const fs::path downloads = home / "Downloads";
  ManualClock clock{*parse_timestamp("2026-03-14T12:00:00Z")};
  RecordingShell shell;
  /// Read by `start`: where the outside services' stand-ins are.
  app::OutsideReach outside_reach;
  /// Read by `start`: the release that the launcher says it started.
  std::optional<std::string> launched_release;
  std::unique_ptr<app::Application> application;
};

}  // namespace tessaron::test
