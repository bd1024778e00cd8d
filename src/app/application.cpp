#include "app/application.h"

#include "app/device_profile.h"
#include "app/master_runtime.h"
#include "app/replica_runtime.h"
#include "base/log.h"
#include "base/version.h"
#include "db/checkpoint_hold.h"
#include "update/release_starts.h"
#include "update/releases.h"

namespace tessaron::app {
namespace {

constexpr std::size_t log_file_bytes = 5 << 20;
constexpr std::size_t rotated_log_files = 4;

Result<std::unique_ptr<RuntimeRole>> start_role(Application& application, const DeviceProfile& profile) {
  if (profile.is_master()) return start_master_runtime(application, profile_db_file_name(profile));
  return start_replica_runtime(application, profile);
}

}  // namespace

Result<std::unique_ptr<Application>> Application::open(Shell& shell, Surroundings surroundings) {
  const auto& directory = surroundings.data_directory;
  if (const auto made = make_directories(directory); !made) {
    return failed("could not create {}: {}", directory.string(), made.error().message);
  }
  auto claim = TRY(platform::DirectoryLock::try_acquire(directory));
  if (!claim) return failed("{} is already running on {}", product_name, directory.string());
  return std::unique_ptr<Application>(new Application(shell, std::move(surroundings), *std::move(claim)));
}

Application::Application(Shell& shell, Surroundings surroundings, platform::DirectoryLock claim)
    : claim_(std::move(claim)),
      shell_(shell),
      clock_(surroundings.clock),
      data_directory_(std::move(surroundings.data_directory)),
      downloads_directory_(std::move(surroundings.downloads_directory)),
      outside_reach_(std::move(surroundings.outside_reach)),
      launched_release_(std::move(surroundings.launched_release)),
      tallies_beside_(surroundings.tallies_beside),
      store_(data_directory_, std::move(surroundings.secrets)),
      keyboard_watcher_(shell) {}

void Application::start(std::function<void(Result<>)> started) {
  dispatcher_.run_in_order([this, started = std::move(started)] {
    auto device = start_device();
    // A release is good once it trades; one that only offers the backups of a damaged file is not yet.
    if (device && launched_release_ && !damaged_database()) note_release_up();
    started(std::move(device));
  });
}

void Application::note_release_up() const {
  const auto releases = update::releases_folder(data_directory_);
  if (const auto noted = update::mark_release_up(releases, *launched_release_); !noted) {
    log::warn("could not note that release {} has come up: {}", *launched_release_, noted.error().message);
  }
}

Result<> Application::start_device() {
  const auto profile = load_device_profile(data_directory_);
  if (!profile) return {};
  const auto start_role_now = [&] {
    return runtime_.change_role([&](std::unique_ptr<RuntimeRole>& role) -> Result<> {
      role = TRY(start_role(*this, *profile));
      return {};
    });
  };

  // The backups are the real venue's, never a training copy's, which the trainee leaves behind anyway.
  if (profile->training) return start_role_now();
  const auto file = data_directory_ / profile_db_file_name(*profile);
  // Before anything opens it to write, which would apply its log to it and change what is left of it.
  if (hold_back_damaged(file, db::Scrutiny::Schema)) return {};

  // Damage deeper in the file shows only once the start reads there, when it may have written already. Until
  // it has come up, what it writes stays in the log, and the log as it was found is kept.
  const db::CheckpointHold hold;
  auto found = FoundLog::keep(file);
  if (!found)
    log::warn("the log beside {} is not kept as the start found it: {}", file.string(),
              found.error().describe());
  auto started = start_role_now();
  if (started || started.error().kind != Error::Kind::Storage) return started;

  // The file is looked at, and left, as it was found.
  if (found) {
    if (const auto put = found->put_back(); !put)
      log::error("the log beside {} could not be put back as it was found: {}", file.string(),
                 put.error().describe());
  }
  if (!hold_back_damaged(file, db::Scrutiny::Pages)) return started;
  log::error("the device could not start on {}: {}", file.string(), started.error().describe());
  // The look at its pages made one again.
  if (found) {
    if (const auto removed = found->remove_index(); !removed)
      log::warn("the index of the log beside {} stays: {}", file.string(), removed.error().describe());
  }
  return {};
}

bool Application::hold_back_damaged(const fs::path& file, db::Scrutiny scrutiny) {
  auto damaged = find_damaged_database(data_directory_, file, scrutiny);
  if (!damaged) return false;
  log::error(
      "the database {} cannot be read ({}): it is kept as it lies, and the window offers the backups "
      "to restore in its place",
      file.string(), damaged->cause);
  const std::lock_guard lock(damage_mutex_);
  damaged_ = std::move(damaged);
  damage_settled_ = false;
  return true;
}

std::optional<DamagedDatabase> Application::damaged_database() const {
  const std::lock_guard lock(damage_mutex_);
  return damaged_;
}

std::optional<DamagedDatabase> Application::unsettled_damage() const {
  const std::lock_guard lock(damage_mutex_);
  return damage_settled_ ? std::nullopt : damaged_;
}

void Application::settle_damage() {
  const std::lock_guard lock(damage_mutex_);
  damage_settled_ = true;
}

void log_to_data_directory(const fs::path& data_directory) {
  // Earlier builds left the folder readable by every account of the machine, and the log would be made
  // inside it before it was closed.
  const auto closed = close_to_others(data_directory);
  const auto logging =
      log::also_to_file(data_directory / "logs" / "tessaron.log", log_file_bytes, rotated_log_files);
  if (!logging) log::warn("the log cannot be kept in a file: {}", logging.error().message);
  log::info("{} {} is starting", product_name, app_version());
  if (!closed) {
    log::warn("could not close the data folder {} to other accounts: {}", data_directory.string(),
              closed.error().message);
  } else if (*closed > 0) {
    log::info("closed {} files and folders of the data folder {} to other accounts of this computer", *closed,
              data_directory.string());
  }
}

}  // namespace tessaron::app
