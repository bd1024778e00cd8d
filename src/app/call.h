#pragma once

#include <optional>
#include <string>

#include "app/device_runtime.h"
#include "base/files.h"

namespace tessaron::app {

class Application;
class Shell;

/// Where a command runs. None runs on the window thread.
enum class Lane { Ordered, Slow, Shell, Port };

/// What a named command is handed: the application, and the ways to this device's data. Each of those ways
/// holds the runtime lock while its work runs, so the work must not change the role, nor wait for the
/// network.
class Call {
 public:
  Call(Application& application, std::string window, Lane lane)
      : application_(application), window_(std::move(window)), lane_(lane) {}

  Application& application() const { return application_; }
  DeviceRuntime& runtime() const;
  Shell& shell() const;
  const Clock& clock() const;
  const fs::path& data_directory() const;

  /// The label of the window that made the call.
  const std::string& window() const { return window_; }

  /// Runs `query` on the database of a master or a replica and answers its `Result`. A slow command gets one
  /// unchanging state through a read-only connection of its own, so that no sale waits for it.
  template <class Query>
  std::invoke_result_t<Query, db::Connection&> read(Query&& query) const {
    std::optional<std::invoke_result_t<Query, db::Connection&>> outcome;
    TRY(run_query([&](db::Connection& db) -> Result<> {
      if (outcome.emplace(query(db))) return {};
      return Failure(outcome->error());
    }));
    return *std::move(outcome);
  }

  /// Runs `operation`, which answers a `Result`, with the master's engine. A replica answers "master-only
  /// operation".
  template <class Operation>
  std::invoke_result_t<Operation, engine::Engine&> on_master(Operation&& operation) const {
    const auto lease = runtime().lease();
    return operation(*TRY(lease.require_engine()));
  }

 private:
  Result<> run_query(RuntimeRole::Query query) const;

  Application& application_;
  std::string window_;
  Lane lane_;
};

}  // namespace tessaron::app
