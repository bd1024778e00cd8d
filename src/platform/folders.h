#pragma once

#include "base/files.h"

/// This user's folders. None of them need exist yet.
namespace tessaron::platform {

/// `$XDG_DATA_HOME`.
fs::path user_data_directory();

/// `$XDG_CONFIG_HOME`.
fs::path user_config_directory();

fs::path downloads_directory();

/// Resolves `path` (a relative one from `folder`), following `..` and links, and answers the result only if
/// it lies below `folder`. The file itself need not exist.
Result<fs::path> resolve_below(const fs::path& folder, const fs::path& path);

}  // namespace tessaron::platform
