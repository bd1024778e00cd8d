#pragma once

#include <memory>
#include <mutex>
#include <stop_token>

#include "app/damaged_database.h"
#include "app/device_runtime.h"
#include "app/device_store.h"
#include "app/dispatcher.h"
#include "app/email_transport.h"
#include "app/keyboard_watcher.h"
#include "app/services.h"
#include "app/shell.h"
#include "platform/directory_lock.h"

namespace tessaron::app {

/// One run of the application, the same under every host. Destruction answers the commands still under way,
/// then stops the device; it may wait for the shell, so never destroy one on the window thread.
class Application {
 public:
  struct Surroundings {
    fs::path data_directory;
    fs::path downloads_directory;
    std::unique_ptr<platform::SecretStore> secrets;
    const Clock& clock = system_clock();
    /// For tests of the outboxes: where outside hosts are reached instead.
    OutsideReach outside_reach;
    /// The release that the launcher started this program from, which is noted as good once the device is up.
    std::optional<std::string> launched_release;
    /// Whether the master's engine adds the orders that stop being open to the reports' tallies beside the
    /// sales. A bulk load that leaves them listed adds them itself, once, at its end.
    bool tallies_beside = true;
  };

  /// Makes and claims the data directory, and fails when another process has it. Starts nothing yet.
  static Result<std::unique_ptr<Application>> open(Shell& shell, Surroundings surroundings);
  ~Application() { stopping_.request_stop(); }

  /// Starts the device in the role of its profile, ahead of every command invoked later, and then calls
  /// `started` on another thread. After a failure the host says why and ends.
  void start(std::function<void(Result<>)> started);

  /// The same at once, for a command that has taken the runtime down and then could not do its work.
  Result<> start_device();

  /// The database that this device could not read when it started, and so left as it lies: the window then
  /// offers the backups to restore in its place, and serves nothing else. None once the device has started.
  std::optional<DamagedDatabase> damaged_database() const;

  /// The same while no backup has been put in its place yet.
  std::optional<DamagedDatabase> unsettled_damage() const;

  /// Once a backup lies in the damaged database's place, and the application is to start afresh on it.
  void settle_damage();

  void invoke(Invocation invocation) { dispatcher_.dispatch(std::move(invocation)); }

  Shell& shell() const { return shell_; }
  const Clock& clock() const { return clock_; }
  const fs::path& data_directory() const { return data_directory_; }
  const fs::path& downloads_directory() const { return downloads_directory_; }
  DeviceStore& store() { return store_; }
  DeviceRuntime& runtime() { return runtime_; }
  Services& services() { return services_; }
  const OutsideReach& outside_reach() const { return outside_reach_; }
  bool tallies_beside() const { return tallies_beside_; }

  /// Signalled when the application stops. A command that waits for the outside world gives up on it.
  std::stop_token stop_token() const { return stopping_.get_token(); }

 private:
  Application(Shell& shell, Surroundings surroundings, platform::DirectoryLock claim);
  void note_release_up() const;
  /// Answers whether the device's database cannot be read, and keeps it from the start if so.
  bool hold_back_damaged(const fs::path& file, db::Scrutiny scrutiny);

  // In the order of starting; they stop from the bottom up.
  platform::DirectoryLock claim_;
  Shell& shell_;
  const Clock& clock_;
  const fs::path data_directory_;
  const fs::path downloads_directory_;
  const OutsideReach outside_reach_;
  const std::optional<std::string> launched_release_;
  const bool tallies_beside_;
  std::stop_source stopping_;
  DeviceStore store_;
  DeviceRuntime runtime_;
  Services services_;
  KeyboardWatcher keyboard_watcher_;
  mutable std::mutex damage_mutex_;
  std::optional<DamagedDatabase> damaged_;
  bool damage_settled_ = false;
  Dispatcher dispatcher_{*this};
};

/// Keeps the log in the data directory from now on, rotated so that it cannot fill the disk, and first closes
/// to others whatever of the folder an earlier build left open to them.
void log_to_data_directory(const fs::path& data_directory);

}  // namespace tessaron::app
