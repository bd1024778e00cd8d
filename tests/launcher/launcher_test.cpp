/*
 * Runs the real launcher as a child process in a temporary folder, with shell scripts in place of
 * the packaged build and the releases. A script adds a line to share/runs when it starts; the
 * packaged one ends with status 4 and a release that comes up with 3, so a test can tell from the
 * status and the last line what ran. Tests first set the scene with install and behave, then
 * launch, then look at the status, the launcher's stderr, the release records and the database.
 * The key that signs the releases is the one whose public half is passed on the command line.
 */
#include "launcher/launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "base/encoding.h"
#include "base/text.h"
#include "base/version.h"
#include "db/connection.h"
#include "platform/directory_lock.h"
#include "support/update/cut_off.h"
#include "support/update/feed.h"
#include "support/update/signing.h"
#include "update/release_starts.h"
#include "update/releases.h"
#include "update/updater.h"

namespace tessaron::launcher {
namespace {

using test::must;

/// The program of a release made for these tests. It notes each run, then does as `<version>.how` in the
/// user's data folder says: "crash" migrates the database as a new build would (backing it up first) and
/// dies before it is up; "refuse" ends as a program that cannot run here; "restart" asks for a fresh start,
/// once; "hang" waits before it is up, for a signal. Otherwise it comes up, as the runtime notes it, and ends
/// with status 3.
constexpr std::string_view release_script = R"sh(#!/bin/sh
version=@VERSION@
data="$XDG_DATA_HOME/com.tessaron.pos"
[ "$1" = --trust-update-key ] && shift 2
echo "$version $TESSARON_RELEASE $* $GREETING" >>"$XDG_DATA_HOME/runs"
case "$(cat "$XDG_DATA_HOME/$version.how" 2>/dev/null)" in
crash)
  if ! ls "$data/backups/"*"-v$version-migration.db" >/dev/null 2>&1; then
    mkdir -p "$data/backups"
    cp "$data/tessaron.db" "$data/backups/tessaron-$(date -u +%Y%m%d-%H%M%SZ)-v$version-migration.db"
  fi
  cp "$XDG_DATA_HOME/migrated.db" "$data/tessaron.db"
  kill -SEGV $$ ;;
refuse) exit 1 ;;
restart) rm "$XDG_DATA_HOME/$version.how"; exit 75 ;;
hang) : >"$XDG_DATA_HOME/hanging"; exec sleep 1000 ;;
esac
: >"$data/releases/$version.up"
exit 3
)sh";

// It ends with 4 where a release ends with 3, and writes "packaged" where a release writes its
// version, so the two can't be mistaken for each other. It leaves the database and the releases
// folder alone.
constexpr std::string_view packaged_script = R"sh(#!/bin/sh
[ "$1" = --trust-update-key ] && shift 2
echo "packaged $TESSARON_RELEASE $* $GREETING" >>"$XDG_DATA_HOME/runs"
exit 4
)sh";

// The file gets mode 0755, because a script started by its path needs the execute bit.
void write_program(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(write_file_atomically(file, text));
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

// The status is the raw value from waitpid, to be read with WIFEXITED, WTERMSIG and the like; the
// log is what the launcher's start wrote to stderr.
struct Ended {
  int status = 0;
  std::string log;
};

// Below the root, usr is the install prefix, share serves as XDG_DATA_HOME, and the signed
// archives lie beside them. GoogleTest makes a new fixture for each test, so no release, database
// or run carries over from one test to the next.
class Launcher : public testing::Test {
 protected:
  void SetUp() override {
    // Installed as the package installs it: the launcher in bin, the build it packs below lib.
    fs::create_directories(root / "usr/bin");
    // The launcher is the one real program here: a copy of the built binary, whose path comes in
    // as TESSARON_LAUNCHER.
    fs::copy_file(TESSARON_LAUNCHER, root / "usr/bin/tessaron-pos");
    write_program(program_in(root / "usr"), packaged_script);
    fs::create_directories(releases);
  }

  // Tree and archive are made at the first call for a version and reused afterwards, so installing
  // a version again unpacks the same signed archive. For 0.5.0 these are tree-0.5.0 and
  // 0.5.0.tar.zst below the root.
  fs::path package(const std::string& version) const {
    const auto tree = root / ("tree-" + version);
    if (!fs::exists(tree)) {
      write_program(program_in(tree), replace_all(release_script, "@VERSION@", version));
      fs::create_directories(tree / "share/tessaron");
      EXPECT_TRUE(write_file_atomically(tree / "share/tessaron/notes.txt", "release " + version + "\n"));
    }
    const auto file = root / (version + ".tar.zst");
    if (!fs::exists(file)) test::make_package(tree, version, key, file);
    return file;
  }

  // Installing also makes the version the current release, even when it is older than the one
  // before: a test goes from 0.5.0 to 0.4.0 this way.
  void install(const std::string& version) const {
    ASSERT_TRUE(update::install_release(releases, package(version), public_key(),
                                        {"tessaron-pos", version, "linux"}));
  }

  update::PublicKey public_key() const { return must(update::parse_public_key(key.public_base64())); }

  // The word stays in force for later starts until it is overwritten; "restart" is the exception,
  // as the script removes the file itself. A version without such a file simply comes up.
  void behave(const std::string& version, std::string_view how) const {
    ASSERT_TRUE(write_file_atomically(root / "share" / (version + ".how"), how));
  }

  /// Starts the installed launcher as the desktop would, given the test key as tests give it; each program
  /// that it runs leaves the option out of what it notes.
  pid_t start_launcher(std::vector<std::string> words = {"--automation", "two words"},
                       bool trusting = true) const {
    const auto program = (root / "usr/bin/tessaron-pos").string();
    // Both inserts go to the front, so the program must come last to end up as the first argument:
    // program, --trust-update-key, key file, then the caller's words.
    if (trusting) words.insert(words.begin(), {"--trust-update-key", key.public_file.string()});
    words.insert(words.begin(), program);
    std::vector<char*> arguments;
    // The pointers lead into the strings of words, so the vector must not change from here until
    // the program has been spawned. The null pointer added below ends the list, as posix_spawn
    // requires.
    for (auto& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    // The child gets these variables and none of the test's own. The stale TESSARON_RELEASE lets
    // the run notes show that the launcher sets its own value, and PATH is there for the tools
    // that the scripts call, such as cat and cp.
    std::vector<std::string> environment{"XDG_DATA_HOME=" + (root / "share").string(), "GREETING=hello",
                                         "TESSARON_RELEASE=left-over", "PATH=/usr/bin:/bin"};
    std::vector<char*> variables;
    for (auto& each : environment) variables.push_back(each.data());
    variables.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the log at each start, so it holds the messages of the latest start and a
    // test must check them before it launches again.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, hence the comparison with 0.
    EXPECT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), variables.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return child;
  }

  Ended wait_for(pid_t launcher) const {
    Ended ended;
    ::waitpid(launcher, &ended.status, 0);
    // Read after waitpid, when the launcher has written all it will write. A log that can't be
    // read counts as empty.
    ended.log = read_file(log_file).value_or("");
    return ended;
  }

  /// Runs the installed launcher, and waits for it to end.
  Ended launch(std::vector<std::string> words = {"--automation", "two words"}) const {
    return wait_for(start_launcher(std::move(words)));
  }

  /// Each run so far, one line each: what ran, what it was told it is, its arguments and a variable passed
  /// on.
  std::vector<std::string> runs() const {
    std::vector<std::string> lines;
    const auto text = read_file(root / "share/runs").value_or("");
    // The text ends with a newline, which leaves an empty piece after the split; it is skipped so
    // that the number of lines equals the number of runs.
    for (const auto line : split(text, '\n')) {
      if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
  }
  // With no run yet it gives "nothing", so a failed comparison stays readable.
  std::string last_run() const {
    const auto all = runs();
    return all.empty() ? "nothing" : all.back();
  }

  // The file must not hold the table yet, as CREATE TABLE fails on a second call. The word is
  // placed in the SQL as it is, so it must be free of quotes.
  void write_database(const fs::path& file, std::string_view word) const {
    auto db = must(db::Connection::open(file));
    ASSERT_TRUE(
        db.run_script(fmt::format("CREATE TABLE said (word TEXT); INSERT INTO said VALUES ('{}');", word)));
  }
  // The connection is closed on return, so the test holds no handle on the database when the
  // launcher next starts.
  std::string database_word() const {
    auto db = must(db::Connection::open(data / "tessaron.db"));
    return must(db.one<std::string>("SELECT word FROM said"));
  }

  // Members are initialised in the order they are declared, so root has to come before the paths
  // built from it, and data before releases.
  test::TempDir root;
  const fs::path log_file = root / "launcher.err";
  const fs::path data = root / "share/com.tessaron.pos";
  const fs::path releases = update::releases_folder(data);
  test::SigningKey key = test::test_key();
};

// WIFEXITED is asked first, because the exit status has a meaning only for a process that exited
// and not for one killed by a signal.
bool exited_with(const Ended& ended, int status) {
  return WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == status;
}

TEST_F(Launcher, RunsTheNewerOfThePackagedBuildAndTheCurrentReleaseAndEndsAsItDid) {
  const auto packaged = std::string(app_version());
  ASSERT_EQ(packaged, "0.4.1") << "the cases below are written around the packaged version";

  // Nothing installed yet.
  auto ended = launch();
  EXPECT_TRUE(exited_with(ended, 4));
  EXPECT_EQ(last_run(), "packaged packaged --automation two words hello");

  // An update installed a newer release: it runs with the arguments and the environment, and its status.
  install("0.5.0");
  ended = launch();
  EXPECT_TRUE(exited_with(ended, 3)) << ended.log;
  EXPECT_EQ(last_run(), "0.5.0 0.5.0 --automation two words hello");
  // The release's script wrote the mark that is read here, just before it ended with 3.
  EXPECT_TRUE(update::is_release_up(releases, "0.5.0"));

  // A newer package from the system's package manager wins over an older current release, and an equal one
  // too.
  for (const auto* older : {"0.4.0", "0.4.1"}) {
    SCOPED_TRACE(older);
    // This replaces 0.5.0 as the current release. The packaged 0.4.1 is then newer than 0.4.0 and
    // equal to 0.4.1, and runs in both cases.
    install(older);
    ended = launch({});
    EXPECT_TRUE(exited_with(ended, 4)) << ended.log;
    // The two spaces are the empty argument list between the release name and the greeting.
    EXPECT_EQ(last_run(), "packaged packaged  hello");
  }
}

TEST_F(Launcher, ABuildThatTrustsNoKeyRunsNoReleaseAndSaysWhy) {
  install("0.5.0");
  // Having come up before does not help a release when there is no key to check it with.
  ASSERT_TRUE(update::mark_release_up(releases, "0.5.0"));
  auto ended = wait_for(start_launcher({"--automation"}, false));
  EXPECT_TRUE(exited_with(ended, 4)) << ended.log;
  EXPECT_EQ(last_run(), "packaged packaged --automation hello");
  EXPECT_NE(ended.log.find("release 0.5.0 is not run, as this build trusts no update key"), std::string::npos)
      << ended.log;

  // A key that does not read stops the launcher before it runs anything.
  ASSERT_TRUE(write_file_atomically(root / "bad.pub", "untrusted comment: x\nnot a key\n"));
  // Passing false keeps the helper from adding the good key, so the unreadable one is the key the
  // launcher gets.
  ended = wait_for(start_launcher({"--trust-update-key", (root / "bad.pub").string()}, false));
  EXPECT_TRUE(exited_with(ended, 1)) << ended.log;
  // The one run is that of the first start; the second ended with 1 before starting a program.
  EXPECT_EQ(runs().size(), 1u);
}

TEST_F(Launcher, RefusesARealeaseWhoseFilesAreNotTheOnesSignedAndSaysWhy) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> tamper;
    std::string why;
  };
  const std::vector<Case> cases{
      {"a changed file",
       [](const fs::path& release) {
         write_program(program_in(release), "#!/bin/sh\necho changed >>\"$XDG_DATA_HOME/runs\"\n");
       },
       "lib/tessaron-pos/tessaron-pos has been changed"},
      {"an added file",
       [](const fs::path& release) {
         EXPECT_TRUE(write_file_atomically(release / "lib/tessaron-pos/libextra.so", "code"));
       },
       "lib/tessaron-pos/libextra.so, which its list does not name"},
      {"a missing file", [](const fs::path& release) { fs::remove(release / "share/tessaron/notes.txt"); },
       "share/tessaron/notes.txt is missing"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // Each case starts from a fresh install, so the damage of the case before is gone. The archive
    // itself stays as signed; the tampering is done to the unpacked files.
    fs::remove_all(releases);
    install("0.5.0");
    each.tamper(releases / "0.5.0");
    const auto ended = launch({});
    EXPECT_TRUE(exited_with(ended, 4));
    EXPECT_EQ(last_run(), "packaged packaged  hello");
    EXPECT_NE(ended.log.find("release 0.5.0 is not run, as its files are not the ones signed"),
              std::string::npos)
        << ended.log;
    EXPECT_NE(ended.log.find(each.why), std::string::npos) << ended.log;
  }
}

TEST_F(Launcher, AReleaseThatDiesTwiceBeforeItIsUpIsLeftWithTheDatabaseAsItWas) {
  install("0.5.0");
  ASSERT_TRUE(update::mark_release_up(releases, "0.5.0"));  // it ran before the update
  write_database(data / "tessaron.db", "before");
  // The live database says "before". A crashing 0.6.0 first backs it up and then copies this file
  // over it, so the word tells whether the migration has been undone.
  write_database(root / "share/migrated.db", "after");
  install("0.6.0");
  behave("0.6.0", "crash");

  // A start that cannot happen here is not the release's fault.
  behave("0.6.0", "refuse");
  EXPECT_TRUE(exited_with(launch(), 1));
  EXPECT_TRUE(exited_with(launch(), 1));
  // Two ends with status 1 have not cost the release its place, whereas two crashes will.
  EXPECT_EQ(update::current_release(releases), "0.6.0");

  behave("0.6.0", "crash");
  auto ended = launch();
  // The script kills itself with SIGSEGV, and the launcher ends by the same signal instead of
  // turning it into an exit status.
  EXPECT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == SIGSEGV) << ended.log;
  // After one failure nothing is rolled back: the migrated database and the new release both stay
  // for a second try.
  EXPECT_EQ(database_word(), "after");
  EXPECT_EQ(update::current_release(releases), "0.6.0");

  // The second failure goes back, and the release before takes over in the same start.
  ended = launch();
  EXPECT_TRUE(exited_with(ended, 3)) << ended.log;
  EXPECT_EQ(last_run(), "0.5.0 0.5.0 --automation two words hello");
  // The script makes its backup once, at the first crash, so the copy restored here still says
  // "before" although the second crash began with "after".
  EXPECT_EQ(database_word(), "before");
  EXPECT_EQ(update::current_release(releases), "0.5.0");
  EXPECT_TRUE(update::is_release_bad(releases, "0.6.0"));
  EXPECT_NE(ended.log.find("release 0.6.0 ended twice before it came up, so release 0.5.0 runs instead"),
            std::string::npos)
      << ended.log;

  // And it stays there.
  EXPECT_TRUE(exited_with(launch(), 3));
  // Two refusals, two crashes, the takeover by 0.5.0 in the same start as the second crash, and
  // the start just above make six.
  EXPECT_EQ(runs().size(), 6U);
  EXPECT_EQ(last_run(), "0.5.0 0.5.0 --automation two words hello");
}

TEST_F(Launcher, AStartWhileAnotherInstanceHoldsTheDataFolderIsNotTheReleasesFault) {
  install("0.6.0");
  behave("0.6.0", "crash");
  write_database(data / "tessaron.db", "before");
  write_database(root / "share/migrated.db", "after");
  // The test itself holds the lock, and held must live past both launches. The same two crashes
  // without it would send the release back.
  const auto held = must(platform::DirectoryLock::try_acquire(data));
  ASSERT_TRUE(held);
  (void)launch();
  (void)launch();
  EXPECT_EQ(update::current_release(releases), "0.6.0");
  EXPECT_EQ(update::release_starts(releases, "0.6.0")->failed_starts, 0);
}

TEST_F(Launcher, AFirstReleaseThatDiesTwiceLeavesThePackagedBuildToRun) {
  write_database(data / "tessaron.db", "before");
  write_database(root / "share/migrated.db", "after");
  install("0.6.0");
  behave("0.6.0", "crash");
  (void)launch();
  const auto ended = launch();
  EXPECT_TRUE(exited_with(ended, 4)) << ended.log;
  EXPECT_EQ(last_run(), "packaged packaged --automation two words hello");
  EXPECT_EQ(database_word(), "before");
  // With no earlier release to return to, there is no current release any more and the packaged
  // build runs, on the restored database.
  EXPECT_EQ(update::current_release(releases), std::nullopt);
}

TEST_F(Launcher, AReleaseThatAsksForARestartIsStartedAfresh) {
  install("0.5.0");
  behave("0.5.0", "restart");
  // One launch gives two runs. The script deletes its .how file before ending with 75, so the
  // second run comes up instead of asking again.
  const auto ended = launch();
  EXPECT_TRUE(exited_with(ended, 3)) << ended.log;
  EXPECT_EQ(runs(), (std::vector<std::string>{"0.5.0 0.5.0 --automation two words hello",
                                              "0.5.0 0.5.0 --automation two words hello"}));
}

TEST_F(Launcher, PassesOnASignalAndEndsByItWithoutBlamingTheRelease) {
  install("0.6.0");
  behave("0.6.0", "hang");
  const auto launcher = start_launcher();
  // Waits for the script's sign that it is running, so the signal can't arrive too early. 10,000
  // tries of 1 ms give it about ten seconds. The script then becomes sleep by exec and keeps its
  // process id, so a signal sent to that id reaches the sleep.
  for (int tries = 0; tries < 10'000 && !fs::exists(root / "share/hanging"); ++tries) ::usleep(1000);
  ASSERT_TRUE(fs::exists(root / "share/hanging"));
  ::kill(launcher, SIGTERM);
  const auto ended = wait_for(launcher);
  EXPECT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == SIGTERM) << ended.log;
  // The release never came up, yet an end by a passed-on signal is not counted as a failed start.
  EXPECT_EQ(update::release_starts(releases, "0.6.0")->failed_starts, 0);
}

/// An update killed at any step, and the start after it.
TEST_F(Launcher, AfterAnUpdateKilledAtAnyStepTheNextStartRunsTheOldReleaseOrTheNew) {
  install("0.5.0");
  ASSERT_TRUE(update::mark_release_up(releases, "0.5.0"));
  const auto file = package("0.6.0");
  test::UpdateFeed feed;
  feed.publish(file, "package.tar.zst");
  // Doubled braces are literal ones in a fmt string. The signature is the whole .minisig file
  // beside the archive, in base64.
  feed.publish_text(
      fmt::format(
          R"({{"version":"0.6.0","platforms":{{"linux":{{"url":"{}","size":{},"signature":"{}"}}}}}})",
          feed.url("files/package.tar.zst"), fs::file_size(file),
          base64(read_file(fs::path(file.string() + ".minisig")).value())),
      "manifest.json");
  const update::Setup setup{
      .running_version = "0.5.0",
      .public_key = key.public_base64(),
      .default_endpoint = feed.url("files/manifest.json"),
      .data_directory = data,
      .authority_file = feed.authority(),
      .limits = {.connect_timeout = std::chrono::seconds(5), .stall_timeout = std::chrono::seconds(1)}};
  update::UpdaterState state;
  net::HttpClient http;

  for (const auto& each : test::cut_offs()) {
    SCOPED_TRACE(each.name);
    // The check is repeated in every pass, so each cut-off install starts from a freshly found
    // update in state.
    ASSERT_TRUE(update::check(state, http, setup, std::nullopt));
    // The slow feed is set for the cut-off install alone and cleared before the launch.
    feed.set_fault("slow");
    test::install_cut_off(each, state, setup, fs::file_size(file));
    feed.set_fault("");
    const auto ended = launch({});
    EXPECT_TRUE(exited_with(ended, 3)) << ended.log;
    EXPECT_EQ(last_run(), "0.5.0 0.5.0  hello");
  }

  // The last install runs to its end on top of whatever the cut-off ones left behind, and the next
  // start runs 0.6.0.
  ASSERT_TRUE(update::install(state, http, setup, [](const UpdateProgress&) {}));
  const auto ended = launch({});
  EXPECT_TRUE(exited_with(ended, 3)) << ended.log;
  EXPECT_EQ(last_run(), "0.6.0 0.6.0  hello");
}

}  // namespace
}  // namespace tessaron::launcher
