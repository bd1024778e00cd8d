#pragma once

#include <functional>

#include "update/signature.h"

/// The releases that updates installed, in `releases/` of the user's data folder: a folder for each version,
/// and `current`, a link to the one to run, which is replaced by a rename so that it always names a whole
/// release. The release before the current one is kept, for going back to.
namespace tessaron::update {

fs::path releases_folder(const fs::path& data_directory);

/// Whether a version can name a release's folder: it may hold nothing that a path would read otherwise.
bool is_release_name(std::string_view version);

/// The version that `current` names, if any.
std::optional<std::string> current_release(const fs::path& releases);

/// Unpacks a package whose signature has been checked, checks the unpacked files against their signed
/// list, and makes the release current. Releases older than the one it replaces are removed. `on_step` hears
/// "unpacking" for each entry, "verifying" before the unpacked files are checked and "switching" just before
/// the link is replaced.
Result<> install_release(const fs::path& releases, const fs::path& package, const PublicKey& key,
                         const SignedRelease& release,
                         const std::function<void(std::string_view step)>& on_step = {});

/// Points `current` at `version` in one step, or removes it for none, which leaves the packaged build to run.
/// `before_switch` runs just before the link is replaced.
Result<> make_current(const fs::path& releases, const std::optional<std::string>& version,
                      const std::function<void()>& before_switch = {});

/// The versions that have a folder, in no order.
std::vector<std::string> installed_releases(const fs::path& releases);

}  // namespace tessaron::update
