/*
 * Installs releases side by side in one folder and switches between them through the `current`
 * link. A package is unpacked under a temporary dotted name, verified there, renamed to its
 * version and only then linked, so an install that is cut off leaves the running release alone.
 * The next install clears what such a cut left behind. State lives on disk alone, and nothing here
 * takes a lock.
 */
#include "update/releases.h"

#include <unistd.h>

#include "base/log.h"
#include "update/release_files.h"
#include "update/release_package.h"
#include "update/release_starts.h"

namespace tessaron::update {
namespace {

constexpr std::string_view current_name = "current";
constexpr std::string_view incoming_prefix = ".incoming-";
// Like the incoming prefix it begins with a dot, which `is_release_name` refuses, so no version
// can collide with it.
constexpr std::string_view next_link_name = ".current-next";

// A path that does not exist counts as removed, and a symbolic link is removed itself, not what it
// points to.
Result<> remove_tree(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (error) return system_failure(error.value());
  return {};
}

/// What an install that was cut off left behind.
Result<> remove_leftovers(const fs::path& releases) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(releases, error)) {
    const auto name = entry.path().filename().string();
    if (name.starts_with(incoming_prefix) || name == next_link_name) TRY(remove_tree(entry.path()));
  }
  // A folder that cannot be opened yields no entries, so the failure shows only after the loop.
  if (error) return system_failure(error.value());
  return {};
}

/// Keeps the two releases that may run: the new current one and the one before it.
void remove_older(const fs::path& releases, std::string_view current,
                  const std::optional<std::string>& previous) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(releases, error)) {
    const auto name = entry.path().filename().string();
    // `current` is skipped by name because `is_directory` follows links. Going from 1.2 to 1.3
    // keeps both and removes 1.1; the notes beside them are plain files and stay.
    if (name == current || name == previous || name == current_name || !entry.is_directory(error)) continue;
    // The new release is already current here, so a failure is only logged. The notes go only once
    // the folder has gone.
    if (!remove_tree(entry.path())) {
      log::warn("could not remove the old release {}", name);
    } else {
      forget_release_starts(releases, name);
    }
  }
}

}  // namespace

// Without slashes or a leading dot a name stays one component directly inside the folder:
// "1.4.0-rc.1+7" passes, "../x" and "" do not.
bool is_release_name(std::string_view version) {
  const auto allowed = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '-' || c == '+' || c == '_';
  };
  return !version.empty() && version.size() <= 64 && version.front() != '.' &&
         std::ranges::all_of(version, allowed);
}

fs::path releases_folder(const fs::path& data_directory) {
  return data_directory / "releases";
}

// The link stores a bare version, so its text is the answer; a target with a slash in it is
// refused. Whether the folder exists is not looked at.
std::optional<std::string> current_release(const fs::path& releases) {
  std::error_code error;
  const auto target = fs::read_symlink(releases / current_name, error);
  if (error || !is_release_name(target.string())) return std::nullopt;
  return target.string();
}

Result<> install_release(const fs::path& releases, const fs::path& package, const PublicKey& key,
                         const SignedRelease& release,
                         const std::function<void(std::string_view step)>& on_step) {
  const auto& version = release.version;
  if (!is_release_name(version)) return failed("the version \"{}\" cannot name a release", version);
  TRY(make_directories(releases));
  TRY(remove_leftovers(releases));
  const auto previous = current_release(releases);
  // This must come before the target is removed below, or installing the current version again
  // would delete the tree that `current` points to.
  if (previous == version)
    return failed("version {} is installed already and starts with the next start", version);

  // It lies in the same folder as the target, so the later rename stays within one file system.
  const auto incoming = releases / fmt::format("{}{}", incoming_prefix, version);
  auto unpacked = unpack_package(package, incoming, {}, [&](const std::string&) {
    if (on_step) on_step("unpacking");
  });
  if (unpacked && on_step) on_step("verifying");
  if (unpacked) unpacked = verify_release_folder(incoming, key, release);
  if (!unpacked) {
    (void)remove_tree(incoming);
    return unpacked;
  }

  const auto target = releases / version;
  TRY(remove_tree(target));  // an earlier install of this version that never became current
  if (::rename(incoming.c_str(), target.c_str()) != 0) return system_failure(errno);
  // The renamed folder reaches the disk before the link does, so that `current` does not name a
  // folder that a crash has lost.
  TRY(sync_to_disk(releases));

  // Installed afresh, it starts with a clean record, whatever an earlier install of it did.
  forget_release_starts(releases, version);
  TRY(make_current(releases, version, [&] {
    if (on_step) on_step("switching");
  }));

  remove_older(releases, version, previous);
  return {};
}

Result<> make_current(const fs::path& releases, const std::optional<std::string>& version,
                      const std::function<void()>& before_switch) {
  const auto link = releases / current_name;
  if (!version) {
    if (::unlink(link.c_str()) != 0 && errno != ENOENT) return system_failure(errno);
    return sync_to_disk(releases);
  }
  if (!is_release_name(*version)) return failed("the version \"{}\" cannot name a release", *version);
  const auto next_link = releases / next_link_name;
  std::error_code ignored;
  // `symlink` fails when the name is taken, so a link left by an earlier attempt has to go first.
  fs::remove(next_link, ignored);
  // The target is relative, so the link resolves inside the releases folder wherever that lies.
  if (::symlink(version->c_str(), next_link.c_str()) != 0) return system_failure(errno);
  if (before_switch) before_switch();
  if (::rename(next_link.c_str(), link.c_str()) != 0) return system_failure(errno);
  return sync_to_disk(releases);
}

std::vector<std::string> installed_releases(const fs::path& releases) {
  std::vector<std::string> versions;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(releases, error)) {
    const auto name = entry.path().filename().string();
    if (name != current_name && is_release_name(name) && entry.is_directory(error) &&
        !entry.is_symlink(error))
      versions.push_back(name);
  }
  return versions;
}

}  // namespace tessaron::update
