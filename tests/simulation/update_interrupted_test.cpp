// A till updated from 0.5.0 to 0.6.0 while it is killed at a random step of the update: in the download, in
// either check of what was downloaded, in unpacking, at the switch, at any moment of the install, or in the
// new build's first start, by a power cut or a crash of its own. After each kill the till is started again
// through the launcher, and the update is taken up again. Whatever happens the till comes up on the old
// build or on the new one, each with a database that it can read, holding every sale that was rung up.

#include <fcntl.h>
#include <fmt/ranges.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cstdio>

#include "base/encoding.h"
#include "base/text.h"
#include "db/connection.h"
#include "launcher/launcher.h"
#include "simulation/seeds.h"
#include "support/traffic/traffic.h"
#include "support/update/feed.h"
#include "support/update/signing.h"
#include "update/built_in.h"
#include "update/release_starts.h"
#include "update/releases.h"
#include "update/updater.h"

namespace tessaron::test {
namespace {

/// The program of each build here, a small stand-in for the real one. It reads the venue's database and
/// refuses to start on one that a newer build migrated (status 70, as a start that fails); migrates an older
/// one after backing it up as the real program does, under the name that the launcher puts back; says that
/// it is up; and rings up the sale that SALE names. `$XDG_DATA_HOME/<version>.crash` makes it crash, once,
/// after the step it names: "backup", "migration", "ready" (just before it would be up) or "up".
constexpr std::string_view program_script = R"sh(#!/bin/sh
version=@VERSION@
schema=@SCHEMA@
data="$XDG_DATA_HOME/com.tessaron.pos"
db="$data/tessaron.db"
crash_at() {
  if [ "$(cat "$XDG_DATA_HOME/$version.crash" 2>/dev/null)" = "$1" ]; then
    rm "$XDG_DATA_HOME/$version.crash"
    kill -SEGV $$
  fi
}
echo "$version $TESSARON_RELEASE" >>"$XDG_DATA_HOME/runs"
found=$(sqlite3 "$db" "SELECT version FROM schema") || exit 70
[ "$found" -gt "$schema" ] && exit 70
if [ "$found" -lt "$schema" ]; then
  mkdir -p "$data/backups"
  sqlite3 "$db" ".backup '$data/backups/backup.part'" || exit 70
  mv "$data/backups/backup.part" "$data/backups/tessaron-$(date -u +%Y%m%d-%H%M%SZ)-v$version-migration.db"
  crash_at backup
  sqlite3 "$db" "BEGIN; ALTER TABLE sales ADD COLUMN note TEXT; UPDATE schema SET version = $schema; COMMIT;" \
    || exit 70
  crash_at migration
fi
crash_at ready
[ "$TESSARON_RELEASE" = packaged ] || : >"$data/releases/$version.up"
crash_at up
sqlite3 "$db" "INSERT INTO sales (id, build) VALUES ('$SALE', '$version')" || exit 70
exit 3
)sh";

void write_program(const fs::path& file, std::string_view version, int schema) {
  fs::create_directories(file.parent_path());
  const auto text =
      replace_all(replace_all(program_script, "@VERSION@", version), "@SCHEMA@", std::to_string(schema));
  ASSERT_TRUE(write_file_atomically(file, text));
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

/// Whether a process of the group is still running: one that has exited (a zombie, whose parent is gone)
/// holds nothing any more.
bool group_lives(pid_t group) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const auto stat = read_file(entry.path() / "stat");
    if (!stat) continue;
    // pid (command) state ppid pgrp ...: the command may hold spaces and parentheses, so read after its last
    // ')'.
    const auto end = stat->rfind(')');
    if (end == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    int process_group = 0;
    if (std::sscanf(stat->c_str() + end + 1, " %c %d %d", &state, &parent, &process_group) == 3 &&
        process_group == group && state != 'Z' && state != 'X') {
      return true;
    }
  }
  return false;
}

/// Where one round kills the update.
struct Kill {
  std::string step;  ///< "download", "verifying", "unpacking", "switching", "moment" or "first start".
  int after = 1;     ///< At the step's that many-th time; for the download, after that many bytes.
  std::chrono::microseconds delay{0};  ///< For "moment" and a power cut in the first start.
  std::string crash;                   ///< For the first start: where the program crashes, or none for a cut.
  bool crashes_twice = false;

  std::string describe() const {
    auto said = fmt::format("killed at {} ({}", step, after);
    if (!crash.empty()) said += fmt::format(", a crash after {}{}", crash, crashes_twice ? " twice" : "");
    if (delay.count() > 0) said += fmt::format(", {} µs in", delay.count());
    return said + ")";
  }
};

class UpdateInterrupted : public testing::TestWithParam<i64> {
 protected:
  UpdateInterrupted() {
    fs::create_directories(root / "usr/bin");
    fs::copy_file(TESSARON_LAUNCHER, root / "usr/bin/tessaron-pos");
    write_program(launcher::program_in(root / "usr"), "packaged", 5);
    fs::create_directories(data);
    auto db = must(db::Connection::open(data / "tessaron.db"));
    must(db.run_script(
        "PRAGMA journal_mode = WAL; CREATE TABLE schema (version INTEGER);"
        "INSERT INTO schema VALUES (5); CREATE TABLE sales (id TEXT PRIMARY KEY, build TEXT);"));
    must(update::install_release(releases, package("0.5.0", 5), public_key(),
                                 {"tessaron-pos", "0.5.0", "linux"}));
    must(update::mark_release_up(releases, "0.5.0"));

    const auto file = package("0.6.0", 6);
    package_bytes = fs::file_size(file);
    feed.publish(file, "package.tar.zst");
    feed.publish_text(
        fmt::format(
            R"({{"version":"0.6.0","platforms":{{"linux":{{"url":"{}","size":{},"signature":"{}"}}}}}})",
            feed.url("files/package.tar.zst"), package_bytes,
            base64(read_file(fs::path(file.string() + ".minisig")).value())),
        "manifest.json");
  }

  fs::path package(const std::string& version, int schema) const {
    const auto tree = root / ("tree-" + version);
    write_program(launcher::program_in(tree), version, schema);
    fs::create_directories(tree / "share/tessaron");
    EXPECT_TRUE(write_file_atomically(tree / "share/tessaron/notes.txt", "release " + version + "\n"));
    return make_package(tree, version, key, root / (version + ".tar.zst"));
  }

  update::PublicKey public_key() const { return must(update::parse_public_key(key.public_base64())); }

  update::Setup setup() const {
    return {.running_version = "0.5.0",
            .public_key = key.public_base64(),
            .default_endpoint = feed.url("files/manifest.json"),
            .data_directory = data,
            .authority_file = feed.authority(),
            .limits = {.connect_timeout = std::chrono::seconds(5), .stall_timeout = std::chrono::seconds(2)}};
  }

  Kill pick_kill() {
    static const std::vector<std::string> steps{"download",  "verifying", "unpacking",
                                                "switching", "moment",    "first start"};
    Kill kill{.step = steps[dice(steps.size())]};
    if (kill.step == "download") kill.after = static_cast<int>(dice(package_bytes));
    if (kill.step == "verifying") kill.after = 1 + static_cast<int>(dice(2));
    if (kill.step == "unpacking") kill.after = 1 + static_cast<int>(dice(5));
    if (kill.step == "moment") kill.delay = std::chrono::microseconds(dice(60'000));
    if (kill.step == "first start") {
      static const std::vector<std::string> crashes{"", "backup", "migration", "ready", "up"};
      kill.crash = crashes[dice(crashes.size())];
      kill.crashes_twice = !kill.crash.empty() && dice(2) == 0;
      if (kill.crash.empty() || dice(3) == 0) kill.delay = std::chrono::microseconds(dice(80'000));
    }
    return kill;
  }

  /// Runs the update in a process of its own, and kills it where `kill` says. False when it was not killed.
  void install_killed(const Kill& kill) {
    const bool by_step = kill.step != "moment" && kill.step != "first start";
    if (kill.step == "download") feed.set_fault("slow");
    const pid_t child = ::fork();
    if (child == 0) {
      net::HttpClient own;  // the parent's kept connections are not this process's to use
      int seen = 0;
      const auto installed = update::install(
          state, own, setup(),
          [&](const UpdateProgress& progress) {
            const auto* piece = std::get_if<UpdateDownloading>(&progress);
            if (kill.step == "download" && piece && piece->downloaded >= static_cast<u64>(kill.after))
              ::raise(SIGKILL);
          },
          [&](std::string_view step) {
            if (by_step && step == kill.step && ++seen >= kill.after) ::raise(SIGKILL);
          });
      std::_Exit(installed ? 0 : 1);
    }
    if (kill.step == "moment") {
      std::this_thread::sleep_for(kill.delay);
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    feed.set_fault("");
    if (kill.step == "first start") {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the install failed";
    }
  }

  /// Starts the till through its launcher, as the menu does, with a sale to ring up; cuts the power to both
  /// after `power_cut`, when given. Answers how it ended.
  int start_till(std::optional<std::chrono::microseconds> power_cut = {}) {
    const auto program = (root / "usr/bin/tessaron-pos").string();
    const auto sale = fmt::format("sale-{}", ++sales_rung);
    std::vector<std::string> environment{"XDG_DATA_HOME=" + (root / "share").string(), "PATH=/usr/bin:/bin",
                                         "SALE=" + sale};
    std::vector<char*> variables;
    for (auto& each : environment) variables.push_back(each.data());
    variables.push_back(nullptr);
    // The test key, as a test gives it: no build trusts it.
    std::string option(update::trust_key_option);
    auto key_file = key.public_file.string();
    char* arguments[] = {const_cast<char*>(program.c_str()), option.data(), key_file.data(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (root / "launcher.err").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t launcher = 0;
    EXPECT_EQ(posix_spawn(&launcher, program.c_str(), &actions, &attributes, arguments, variables.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (power_cut) {
      std::this_thread::sleep_for(*power_cut);
      ::kill(-launcher, SIGKILL);
    }
    int status = 0;
    ::waitpid(launcher, &status, 0);
    if (power_cut) {
      // Whatever of the group outlived the launcher goes with the power too, and the next start waits for it
      // to be gone: a killed process holds its locks on the venue until it has exited, which on a busy
      // machine can take longer than a moment.
      ::kill(-launcher, SIGKILL);
      for (int tries = 0; tries < 1000 && group_lives(launcher); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) rung_up.push_back(sale);
    return status;
  }

  std::string last_run() const {
    const auto text = read_file(root / "share/runs").value_or("");
    const auto lines = split(text, '\n');
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      if (!line->empty()) return std::string(*line);
    }
    return "nothing";
  }

  void first_start_killed(const Kill& kill) {
    if (!kill.crash.empty()) {
      ASSERT_TRUE(write_file_atomically(root / "share/0.6.0.crash", kill.crash));
    }
    start_till(kill.delay.count() > 0 ? std::optional(kill.delay) : std::nullopt);
    if (kill.crashes_twice) {
      ASSERT_TRUE(write_file_atomically(root / "share/0.6.0.crash", kill.crash));
      start_till();
    }
    fs::remove(root / "share/0.6.0.crash");
  }

  /// Started again after a kill, the till comes up on one of the two builds, on a database that build reads,
  /// with every sale that a till that came up rang up.
  std::string expect_a_whole_till(const Kill& kill) {
    SCOPED_TRACE(kill.describe());
    const auto status = start_till();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
        << "the till did not come up: " << status << "\n"
        << read_file(root / "launcher.err").value_or("");
    const auto ran = last_run();
    EXPECT_THAT(ran, testing::AnyOf("0.5.0 0.5.0", "0.6.0 0.6.0"));
    auto db = must(db::Connection::open(data / "tessaron.db", db::Access::ReadOnly));
    EXPECT_EQ(must(db.one<std::string>("PRAGMA integrity_check")), "ok");
    EXPECT_EQ(must(db.one<i64>("SELECT version FROM schema")), ran.starts_with("0.6.0") ? 6 : 5);
    for (const auto& sale : rung_up) {
      EXPECT_TRUE(must(db.exists("SELECT 1 FROM sales WHERE id = ?1", sale))) << sale << " was lost";
    }
    return ran.substr(0, ran.find(' '));
  }

  Dice dice = seeded_dice(static_cast<u64>(GetParam()));
  TempDir root;
  const fs::path data = root / "share/com.tessaron.pos";
  const fs::path releases = update::releases_folder(data);
  SigningKey key = test_key();
  UpdateFeed feed;
  u64 package_bytes = 0;
  update::UpdaterState state;
  net::HttpClient http;
  i64 sales_rung = 0;
  std::vector<std::string> rung_up;
};

TEST_P(UpdateInterrupted, EndsOnTheOldBuildOrTheNewWithTheVenuesData) {
  SCOPED_TRACE(repeat_with(GetParam()));
  std::vector<std::string> kills;
  std::string running = "0.5.0";
  for (int round = 0; round < 12 && running == "0.5.0" && !HasFailure(); ++round) {
    // A check offers nothing that went bad here before: the till stays where it is.
    if (!update::check(state, http, setup(), std::nullopt)) break;
    const auto kill = pick_kill();
    kills.push_back(kill.describe());
    install_killed(kill);
    if (kill.step == "first start") first_start_killed(kill);
    running = expect_a_whole_till(kill);
  }
  const bool went_bad = update::is_release_bad(releases, "0.6.0");
  if (running == "0.5.0" && !went_bad && !HasFailure()) {
    // Left alone at last, the update goes through.
    ASSERT_TRUE(update::check(state, http, setup(), std::nullopt));
    ASSERT_TRUE(update::install(state, http, setup(), [](const UpdateProgress&) {}));
    running = expect_a_whole_till({.step = "nothing"});
  }
  EXPECT_EQ(running, went_bad ? "0.5.0" : "0.6.0");
  std::cout << fmt::format("seed {}: on {} after {} sales and {}\n", GetParam(), running, rung_up.size(),
                           fmt::join(kills, "; "));
}

INSTANTIATE_TEST_SUITE_P(Seed, UpdateInterrupted, seeds(2), testing::PrintToStringParamName());

}  // namespace
}  // namespace tessaron::test
