/*
 * Makes keys, signatures, file trees and packages for the update tests by running the real
 * command-line tools. Each tool goes through `run`, whose exit status becomes a test expectation
 * or, for a verification, the answer itself.
 */
#include "support/update/signing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "base/encoding.h"
#include "base/files.h"

namespace tessaron::test {

int run(const std::vector<std::string>& words) {
  // The spawn call takes pointers to mutable characters, so the words are copied. `copies` must
  // outlive the call and must not grow once the pointers are taken.
  std::vector<std::string> copies = words;
  std::vector<char*> arguments;
  for (auto& word : copies) arguments.push_back(word.data());
  // A null pointer ends the argument list.
  arguments.push_back(nullptr);
  // What the tools say on success is no news.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is discarded; the child inherits standard error, so a tool's complaints
  // stay visible.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // A bare name such as `minisign` is looked up in PATH, while a word with a slash is used as a
  // path. Failure comes back as the return value, and there is then no child to wait for.
  const auto spawned = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  // An exit with status 2 gives 2; a child ended by a signal gives -1, the same as one that did
  // not start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SigningKey::public_base64() const {
  return base64(read_file(public_file).value());
}

SigningKey test_key() {
  return {.secret = source_path("tests/support/update-feed/test-key.sec"),
          .public_file = source_path("tests/support/update-feed/test-key.pub")};
}

SigningKey another_key(const fs::path& folder) {
  SigningKey key{.secret = folder / "other.sec", .public_file = folder / "other.pub"};
  // `-W` makes a key without a password, so that later signing does not stop to ask for one.
  EXPECT_EQ(run({"minisign", "-G", "-W", "-f", "-q", "-p", key.public_file, "-s", key.secret}), 0);
  return key;
}

void sign(const SigningKey& key, const fs::path& file, const std::string& trusted_comment) {
  EXPECT_EQ(run({"minisign", "-S", "-q", "-s", key.secret, "-m", file, "-t", trusted_comment}), 0);
}

bool minisign_accepts(const SigningKey& key, const fs::path& file, const fs::path& signature) {
  return run({"minisign", "-V", "-q", "-p", key.public_file, "-m", file, "-x", signature}) == 0;
}

void write_tree(const fs::path& folder, std::string_view marker) {
  fs::create_directories(folder / "bin");
  fs::create_directories(folder / "share/tessaron");
  (void)write_file_atomically(folder / "bin/tessaron-pos", fmt::format("#!/bin/sh\necho {}\n", marker));
  fs::permissions(folder / "bin/tessaron-pos", fs::perms::owner_all | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
  (void)write_file_atomically(folder / "share/tessaron/notes.txt", fmt::format("release {}\n", marker));
}

fs::path make_package(const fs::path& tree, std::string_view version, const SigningKey& key,
                      const fs::path& out) {
  // A failing script is recorded as a test failure, but the path is returned all the same.
  EXPECT_EQ(run({source_path("tools/update-package.sh"), "--tree", tree, "--version", std::string(version),
                 "--key", key.secret, "--out", out}),
            0);
  return out;
}

}  // namespace tessaron::test
