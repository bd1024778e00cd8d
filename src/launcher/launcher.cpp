#include "launcher/launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/clock.h"
#include "base/log.h"
#include "base/version.h"
#include "json/json.h"
#include "model/device_profile.h"
#include "platform/directory_lock.h"
#include "storage/stamps.h"
#include "update/built_in.h"
#include "update/release_files.h"
#include "update/release_starts.h"
#include "update/releases.h"

namespace tessaron::launcher {
namespace {

constexpr std::array forwarded_signals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// What the signal handlers share with the wait.
volatile sig_atomic_t child_pid = 0;
volatile sig_atomic_t signal_forwarded = 0;

void forward_signal(int signal) {
  signal_forwarded = 1;
  if (child_pid > 0) ::kill(static_cast<pid_t>(child_pid), signal);
}

/// The database that the device serves from, as its profile names it.
std::string database_name(const fs::path& data_directory) {
  const auto text = read_file(data_directory / "device.json");
  if (!text) return master_database_file;
  const auto profile = json::from_text<DeviceProfile>(*text);
  return profile ? profile_db_file_name(*profile) : master_database_file;
}

/// Puts the database back as it was before `bad` migrated it, if it did.
Result<> put_back_database(const Installation& installation, const std::string& bad,
                           const update::ReleaseStarts& starts) {
  // Without the time of its first start, no backup can be told to be this release's.
  if (starts.first_started_at.empty()) {
    log::warn("the database is left as it is: when release {} was first started is not known", bad);
    return {};
  }
  const auto name = database_name(installation.data_directory);
  // A training copy is never backed up before a migration, and a name that leaves the folder is none of ours.
  if (name == training_database_file || fs::path(name).filename() != name) return {};
  const auto database = installation.data_directory / name;
  const storage::Backups backups(installation.data_directory);
  const auto put_back = storage::put_back_migration_backup(database, backups, bad, starts.first_started_at);
  if (!put_back) return failed("{}", put_back.error().message);
  if (*put_back) log::info("{} is as it was before release {} migrated it", database.string(), bad);
  return {};
}

/// The newest release other than `bad` that has come up before.
std::optional<std::string> good_release_before(const fs::path& releases, const std::string& bad) {
  std::optional<std::string> newest;
  for (const auto& version : update::installed_releases(releases)) {
    if (version == bad || !update::is_release_up(releases, version)) continue;
    if (!newest || is_newer_release(version, *newest)) newest = version;
  }
  return newest;
}

/// Leaves `bad` for the release before it, or for the packaged build when that is newer or there is none.
/// Each step can be taken again, so a going back that is cut off is finished at the next start.
Result<> go_back(const Installation& installation, const std::string& bad) {
  const auto releases = update::releases_folder(installation.data_directory);
  const auto starts = update::release_starts(releases, bad).value_or(update::ReleaseStarts{});
  TRY(put_back_database(installation, bad, starts));
  auto previous = good_release_before(releases, bad);
  if (previous && !is_newer_release(*previous, installation.packaged_version)) previous.reset();
  TRY(update::make_current(releases, previous));
  log::warn("release {} ended twice before it came up, so {} runs instead", bad,
            previous ? fmt::format("release {}", *previous)
                     : fmt::format("the packaged build {}", installation.packaged_version));
  return {};
}

Choice packaged(const Installation& installation) {
  return {.program = installation.packaged_program, .release = std::nullopt};
}

/// Whether another instance holds the data folder, so that the program will refuse to start there.
bool data_folder_is_taken(const fs::path& data_directory) {
  const auto lock = platform::DirectoryLock::try_acquire(data_directory);
  return lock && !*lock;
}

std::vector<std::string> environment_for(const Choice& choice) {
  const auto variable = fmt::format("{}=", update::release_variable);
  std::vector<std::string> environment;
  for (char** each = environ; *each != nullptr; ++each) {
    if (!std::string_view(*each).starts_with(variable)) environment.emplace_back(*each);
  }
  environment.push_back(variable + choice.release.value_or(std::string(update::packaged_build)));
  return environment;
}

/// Starts the program and waits for it, passing on the signals that would end this process.
Result<int> run_once(const Choice& choice, char** argv) {
  auto program = choice.program.string();
  std::vector<char*> arguments{program.data()};
  for (char** each = argv + 1; *each != nullptr; ++each) arguments.push_back(*each);
  arguments.push_back(nullptr);
  auto environment = environment_for(choice);
  std::vector<char*> variables;
  for (auto& each : environment) variables.push_back(each.data());
  variables.push_back(nullptr);

  // A signal that comes while the program is being started waits until it is known whom to pass it to; the
  // program itself starts with none held back.
  sigset_t forwarded;
  sigemptyset(&forwarded);
  for (const int signal : forwarded_signals) sigaddset(&forwarded, signal);
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &forwarded, &before);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &before);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  signal_forwarded = 0;
  pid_t child = 0;
  const int error =
      ::posix_spawn(&child, program.c_str(), nullptr, &attributes, arguments.data(), variables.data());
  posix_spawnattr_destroy(&attributes);
  if (error == 0) child_pid = child;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (error != 0) return system_failure(error);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return system_failure(errno);
  }
  child_pid = 0;
  return status;
}

/// An end before the runtime came up that the release itself is to blame for: a crash, or its own start
/// failing.
bool is_failed_start(int status) {
  if (WIFSIGNALED(status)) return signal_forwarded == 0;
  return WIFEXITED(status) && WEXITSTATUS(status) == update::failed_start_status;
}

}  // namespace

fs::path program_in(const fs::path& tree) {
  return tree / "lib/tessaron-pos/tessaron-pos";
}

Choice choose(const Installation& installation) {
  const auto releases = update::releases_folder(installation.data_directory);
  auto current = update::current_release(releases);
  if (current && update::is_release_bad(releases, *current)) {
    if (const auto gone_back = go_back(installation, *current); !gone_back) {
      log::error("could not go back from release {}: {}", *current, gone_back.error().message);
      return packaged(installation);
    }
    current = update::current_release(releases);
  }
  if (!current) return packaged(installation);
  if (!is_newer_release(*current, installation.packaged_version)) {
    log::info("the packaged build {} runs, as release {} is not newer", installation.packaged_version,
              *current);
    return packaged(installation);
  }
  const update::SignedRelease signed_for{.product = std::string(update::product_name),
                                         .version = *current,
                                         .platform = std::string(update::platform_name)};
  if (!installation.key) {
    log::error("release {} is not run, as {}", *current, update::no_trusted_key);
    return packaged(installation);
  }
  if (const auto verified = update::verify_release_folder(releases / *current, *installation.key, signed_for);
      !verified) {
    log::error("release {} is not run, as its files are not the ones signed: {}", *current,
               verified.error().message);
    return packaged(installation);
  }
  return {.program = program_in(releases / *current), .release = current};
}

void note_failed_start(const Installation& installation, const std::string& release) {
  const auto releases = update::releases_folder(installation.data_directory);
  auto starts = update::release_starts(releases, release).value_or(update::ReleaseStarts{});
  ++starts.failed_starts;
  if (const auto noted = update::record_release_starts(releases, release, starts); !noted) {
    log::error("could not note that release {} failed to start: {}", release, noted.error().message);
  }
  log::warn("release {} ended before it came up ({} of {})", release, starts.failed_starts,
            update::failures_that_make_bad);
  if (starts.failed_starts < update::failures_that_make_bad) return;
  if (const auto gone_back = go_back(installation, release); !gone_back) {
    log::error("could not go back from release {}: {}", release, gone_back.error().message);
  }
}

std::optional<int> run(const Installation& installation, char** argv) {
  struct sigaction action {};
  action.sa_handler = forward_signal;
  sigemptyset(&action.sa_mask);
  for (const int signal : forwarded_signals) ::sigaction(signal, &action, nullptr);

  const auto releases = update::releases_folder(installation.data_directory);
  for (;;) {
    const auto choice = choose(installation);
    if (choice.release && !update::release_starts(releases, *choice.release)) {
      // Its migration backup is known by being taken after this.
      const update::ReleaseStarts first{.first_started_at = timestamp_to_the_second(system_clock().now())};
      if (const auto noted = update::record_release_starts(releases, *choice.release, first); !noted)
        log::error("could not note the first start of release {}: {}", *choice.release,
                   noted.error().message);
    }
    const bool taken = data_folder_is_taken(installation.data_directory);
    const auto status = run_once(choice, argv);
    if (!status) {
      log::error("could not start {}: {}", choice.program.string(), status.error().message);
      if (!choice.release) return W_EXITCODE(127, 0);
      note_failed_start(installation, *choice.release);
      if (update::is_release_bad(releases, *choice.release)) continue;
      return W_EXITCODE(127, 0);
    }
    if (WIFEXITED(*status) && WEXITSTATUS(*status) == update::restart_status) return std::nullopt;
    if (choice.release && !taken && !update::is_release_up(releases, *choice.release) &&
        is_failed_start(*status)) {
      note_failed_start(installation, *choice.release);
      // The release before takes over at once, so that the till is not left with nothing.
      if (update::is_release_bad(releases, *choice.release)) continue;
    }
    return *status;
  }
}

}  // namespace tessaron::launcher
