#pragma once

#include "base/files.h"

/// This user's folders. None of them need exist yet.
namespace tessaron::platform {

/// `$XDG_DATA_HOME`.
fs::path user_data_directory();

/// The name of this application's own folders.
inline constexpr const char* app_identifier = "com.tessaron.pos";

/// The application's data folder: `app_identifier` in `$XDG_DATA_HOME`.
fs::path app_data_directory();

/// `$XDG_CONFIG_HOME`.
fs::path user_config_directory();

fs::path downloads_directory();

/// "tessaron-<user id>" in the system's temporary directory, where anyone may have made that name first:
/// claim it before use.
fs::path user_temporary_directory();

/// Makes the folder if it is missing, readable by this user only, and fails unless the folder that is there
/// is this user's own, closed to others and no link.
Result<> claim_private_folder(const fs::path& folder);

/// Resolves `path` (a relative one from `folder`), following `..` and links, and answers the result only if
/// it lies below `folder`. The file itself need not exist.
Result<fs::path> resolve_below(const fs::path& folder, const fs::path& path);

}  // namespace tessaron::platform
