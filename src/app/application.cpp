#include "app/application.h"

#include "app/device_profile.h"
#include "app/master_runtime.h"
#include "app/replica_runtime.h"
#include "base/log.h"
#include "base/version.h"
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
    if (device && launched_release_) note_release_up();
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

  return runtime_.change_role([&](std::unique_ptr<RuntimeRole>& role) -> Result<> {
    role = TRY(start_role(*this, *profile));
    return {};
  });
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
