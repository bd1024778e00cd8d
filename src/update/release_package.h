#pragma once

#include <functional>

#include "base/files.h"
#include "base/result.h"
#include "base/types.h"

/// An update package: the installed tree of one release as a zstd-compressed tar archive (ustar), holding
/// plain files and folders only. Unpack it only once its signature has been checked.
namespace tessaron::update {

struct UnpackLimits {
  u64 most_bytes = u64{4} << 30;  ///< Of all files together, unpacked.
  std::size_t most_entries = 100'000;
};

/// Unpacks into `folder`, which must not exist yet, and syncs every file and folder. A path that would leave
/// the folder, a link or any other kind of entry fails the whole package; what was written stays for the
/// caller to remove. `on_entry` hears each path before it is written.
Result<> unpack_package(const fs::path& package, const fs::path& folder, UnpackLimits limits = {},
                        const std::function<void(const std::string&)>& on_entry = {});

}  // namespace tessaron::update
