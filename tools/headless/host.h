#pragma once

#include <condition_variable>

#include "app/application.h"
#include "app/windowless_shell.h"
#include "event_stream.h"

namespace tessaron::headless {

/// Runs the application without a window, again and again for as long as it asks to restart. Callers that
/// arrive during a restart wait for the new run. Any thread may use it.
class Host final : public app::WindowlessShell {
 public:
  explicit Host(fs::path data_directory, app::OutsideReach outside_reach = {})
      : data_directory_(std::move(data_directory)), outside_reach_(std::move(outside_reach)) {}

  /// Returns after `stop`, or when a start fails. Calls `started` each time the device has started.
  Result<> run(FunctionRef<void()> started);
  void stop();

  /// The text of the command's answer; none once the host has ended.
  std::optional<std::string> invoke(std::string command, std::string arguments);

  /// Receives every event from now until this run ends.
  std::shared_ptr<EventStream> subscribe();

  void restart() override;

  /// Where the pages are served from, once the server listens; before `run`.
  void set_web_origin(std::string origin) { web_origin_ = std::move(origin); }
  std::string web_origin() override { return web_origin_; }

  /// Moves this host's restreamer off the venue's port; before `run`.
  void set_restreamer_port(u16 port) { restreamer_port_ = port; }

 private:
  enum class Phase { Starting, Running, Stopping, Ended };

  Result<> run_once(FunctionRef<void()> started);
  void broadcast(std::string message) override;

  const fs::path data_directory_;
  const app::OutsideReach outside_reach_;
  std::string web_origin_;
  std::optional<u16> restreamer_port_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Phase phase_ = Phase::Starting;
  bool stop_requested_ = false;
  app::Application* application_ = nullptr;  ///< While running.
  std::vector<std::weak_ptr<EventStream>> streams_;
};

}  // namespace tessaron::headless
