/*
 * Tests the keyring's secret store against a real desktop keyring, started on a session bus of its
 * own. The bus and the keyring daemon start once per process, and the test skips itself when they
 * do not come up. Nearly every step opens a new store, so what it reads must come from the keyring
 * or the file and not from an object's memory.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/secret_store.h"
#include "support/support.h"

namespace tessaron::platform {
namespace {

using namespace std::chrono_literals;
using test::must;

/// A session bus with a desktop keyring on it, in folders of its own. It lasts as long as the process,
/// since the process keeps its connection to the first session bus that it reaches.
class SessionKeyring {
 public:
  static const SessionKeyring& get() {
    // The daemons start at the first call of get() and are killed when the process exits.
    static const SessionKeyring keyring;
    return keyring;
  }

  // Stays false when the bus or the login keyring does not appear in time.
  bool runs = false;

 private:
  SessionKeyring() {
    for (const auto* folder : {"home", "data", "config", "runtime"}) must(make_directories(dir / folder));
    fs::permissions(dir / "runtime", fs::perms::owner_all);
    const auto address = "unix:path=" + (dir / "bus").string();
    // The daemons' whole environment: they inherit no other variable, so none can lead them to the
    // user's own bus or folders.
    variables = {
        "PATH=" + std::string(getenv("PATH") ?: ""),     "HOME=" + (dir / "home").string(),
        "XDG_DATA_HOME=" + (dir / "data").string(),      "XDG_CONFIG_HOME=" + (dir / "config").string(),
        "XDG_RUNTIME_DIR=" + (dir / "runtime").string(), "DBUS_SESSION_BUS_ADDRESS=" + address,
    };

    // With --nofork the daemon keeps the process id that spawn recorded, which the destructor
    // needs to end it.
    spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address});
    // The keyring needs the bus, whose socket file shows that it is there.
    if (!await(dir / "bus")) return;
    // Meant for this process, where the store under test looks for the bus; the daemons get theirs
    // from the variables above.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // The keyring reads from its input the password of the login keyring, which becomes the default one.
    spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, "a password");
    runs = await(dir / "data/keyrings/login.keyring");
  }

  ~SessionKeyring() {
    // The keyring goes before the bus that it uses. Waiting for each child leaves no zombie
    // behind.
    for (const pid_t child : children | std::views::reverse) {
      if (::kill(child, SIGKILL) == 0) ::waitpid(child, nullptr, 0);
    }
  }

  // Gives the command the input as its standard input and throws its output away. A command that
  // does not start is not recorded; the caller learns of it when the file that it awaits never
  // appears.
  void spawn(const std::vector<std::string>& command, std::string_view input = "") {
    std::vector<char*> arguments;
    // The pointers lead into the caller's strings, which outlive the call. Both lists must end in
    // a null pointer.
    for (const auto& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    std::vector<char*> environment;
    for (auto& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipe_ends[0], STDIN_FILENO);
    // Were the child to keep its copy of the writing end, it would never see the end of its input.
    posix_spawn_file_actions_addclose(&files, pipe_ends[1]);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], &files, nullptr, arguments.data(), environment.data()) == 0) {
      children.push_back(child);
    }
    posix_spawn_file_actions_destroy(&files);
    ::close(pipe_ends[0]);
    [[maybe_unused]] const auto written = ::write(pipe_ends[1], input.data(), input.size());
    ::close(pipe_ends[1]);
  }

  // Looks up to 1000 times, 10 ms apart, so it gives up after some ten seconds.
  static bool await(const fs::path& file) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
      if (fs::exists(file)) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  test::TempDir dir;
  std::vector<std::string> variables;
  std::vector<pid_t> children;
};

class KeyringTest : public testing::Test {
 protected:
  /// As an installation opens them, with a fallback file of its own.
  std::unique_ptr<SecretStore> open(const std::string& owner = "venue") const {
    return keyring_secrets(owner, fallback(owner));
  }

  std::unique_ptr<SecretStore> fallback(const std::string& owner = "venue") const {
    // The secrets and their key lie in a folder named after the owner, so two owners share
    // neither.
    return encrypted_file_secrets(dir / owner / "secrets", dir / owner / "secrets.key");
  }

  test::TempDir dir;
};

TEST_F(KeyringTest, TakesSecretsOverFromTheFileAndKeepsOwnersApart) {
  if (!SessionKeyring::get().runs) GTEST_SKIP() << "this machine has no desktop keyring to start";

  // Stored while no keyring ran: the file's copy is the newer until the keyring takes it over.
  must(fallback()->set("sync_credential", "from the file"));
  EXPECT_EQ(must(open()->get("sync_credential")), "from the file");

  must(open()->set("sync_credential", "hunter2"));
  must(open()->set("backup_passphrase", "correct horse"));
  must(open("another venue")->set("sync_credential", "theirs"));
  // Reads the file without the keyring: neither the secret taken over nor those set since may
  // remain in it.
  EXPECT_TRUE(must(fallback()->is_empty()));
  EXPECT_EQ(must(open()->get("sync_credential")), "hunter2");
  EXPECT_EQ(must(open("another venue")->get("sync_credential")), "theirs");

  must(open()->remove("sync_credential"));
  // The copy that once lay in the file must not come back either.
  EXPECT_EQ(must(open()->get("sync_credential")), std::nullopt);
  EXPECT_FALSE(must(open()->is_empty()));

  must(open()->clear());
  EXPECT_TRUE(must(open()->is_empty()));
  EXPECT_EQ(must(open()->get("backup_passphrase")), std::nullopt);
  EXPECT_EQ(must(open("another venue")->get("sync_credential")), "theirs");
  // The keyring outlives this test, unlike the fixture's folder, so its last entry is removed by
  // hand.
  must(open("another venue")->clear());
}

}  // namespace
}  // namespace tessaron::platform
