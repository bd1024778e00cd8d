/*
 * Builds a signed package from random files, serves it over HTTPS from a local Python child
 * process, and runs the updater's check and install against it in this process, reading peak
 * memory around the install. Packaging and serving happen in child processes, so their memory
 * stays out of this process's figures. The tool and key paths are relative, so the working
 * directory must be the repository root.
 */
#include "update.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/scope_exit.h"
#include "json/json.h"
#include "update/built_in.h"
#include "update/updater.h"

namespace tessaron::bench {
namespace {

constexpr int file_mib = 20;

// Takes `words` by value because the argument array points into these strings. With `out`, the
// child's standard output goes into a pipe whose read end the caller must close; the caller must
// also wait for the returned process.
pid_t spawn(std::vector<std::string> words, int* out = nullptr) {
  std::vector<char*> arguments;
  for (auto& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  int ends[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out) {
    if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
  }
  pid_t child = 0;
  const auto spawned = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("could not start " + words[0]);
  // With the parent's copy of the write end closed, a reader sees end of file once the child's
  // side is gone.
  if (out) {
    ::close(ends[1]);
    *out = ends[0];
  }
  return child;
}

void run(std::vector<std::string> words) {
  int status = 0;
  ::waitpid(spawn(std::move(words)), &status, 0);
  // A child killed by a signal counts as failed too, not only one with a nonzero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("a tool failed");
}

/// A release tree of random, so incompressible, files.
void write_tree(const fs::path& tree, int mib) {
  fs::remove_all(tree);
  fs::create_directories(tree / "share");
  // The last file takes the remainder: 50 MiB gives files of 20, 20 and 10.
  for (int file = 0; file * file_mib < mib; ++file) {
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> stream(
        std::fopen((tree / "share" / fmt::format("part-{}", file)).c_str(), "wb"), std::fclose);
    for (int piece = 0; piece < std::min(file_mib, mib - file * file_mib); ++piece) {
      const auto bytes = random_bytes(1 << 20);
      std::fwrite(bytes.data(), 1, bytes.size(), stream.get());
    }
  }
}

/// The repository's test key, which signed the package above; no build trusts it by itself.
std::string test_key() {
  auto key = update::public_key_of_file("tests/support/update-feed/test-key.pub");
  if (!key) throw std::runtime_error(key.error().message);
  return *std::move(key);
}

}  // namespace

UpdateMemory measure_update_install(const fs::path& directory, int package_mib,
                                    const std::function<void()>& forget_peak,
                                    const std::function<double()>& peak_mb) {
  const auto root = directory / "update";
  // Clears what a run that threw left behind, since the removal at the end is reached only on
  // success.
  fs::remove_all(root);
  fs::create_directories(root / "feed");
  write_tree(root / "tree", package_mib);
  const auto package = root / "feed/package.tar.zst";
  run({"tools/update-package.sh", "--tree", root / "tree", "--version", "9.0.0", "--key",
       "tests/support/update-feed/test-key.sec", "--out", package, "--level", "1"});

  int out = -1;
  const auto feed =
      spawn({"/usr/bin/python3", "tests/support/update-feed/feed.py", "--dir", root / "feed"}, &out);
  // Set up right after the spawn, so that a throw further down still kills and reaps the feed.
  const ScopeExit stop_feed([&] {
    ::kill(feed, SIGKILL);
    ::waitpid(feed, nullptr, 0);
  });
  std::string line;
  char character = 0;
  while (::read(out, &character, 1) == 1 && character != '\n') line += character;
  ::close(out);
  const auto port = json::parse(line).value()["port"].integer().value();
  // Moved only after the feed has printed its line, as nothing here creates `files`. The signature
  // stays beside the old path, where the manifest below reads it.
  fs::rename(package, root / "feed/files/package.tar.zst");
  const auto url = [&](std::string_view name) {
    return fmt::format("https://localhost:{}/files/{}", port, name);
  };
  const auto manifest = fmt::format(
      R"({{"version":"9.0.0","platforms":{{"linux":{{"url":"{}","size":{},"signature":"{}"}}}}}})",
      url("package.tar.zst"), fs::file_size(root / "feed/files/package.tar.zst"),
      base64(read_file(fs::path(package.string() + ".minisig")).value()));
  if (!write_file_atomically(root / "feed/files/manifest.json", manifest))
    throw std::runtime_error("no manifest");

  // The running version is below the manifest's 9.0.0, so there is an update to install.
  const update::Setup setup{.running_version = "1.0.0",
                            .public_key = test_key(),
                            .default_endpoint = url("manifest.json"),
                            .data_directory = root / "device",
                            .authority_file = (root / "feed/authority.pem").string()};
  update::UpdaterState state;
  net::HttpClient http;
  if (!update::check(state, http, setup, std::nullopt)) throw std::runtime_error("the check failed");
  // Comes after the check, so that the check's own peak is not counted. Nothing resets the peak
  // between the two readings below.
  forget_peak();
  UpdateMemory memory{.rest_mb = peak_mb()};
  const auto installed = update::install(state, http, setup, [](const UpdateProgress&) {});
  if (!installed) throw std::runtime_error(installed.error().message);
  memory.installing_mb = peak_mb();
  fs::remove_all(root);
  return memory;
}

}  // namespace tessaron::bench
