#pragma once

#include <filesystem>

#include "base/clock.h"
#include "base/result.h"
#include "model/telemetry.h"

/// The install's anonymous identity, kept in `install.json` beside the database. It is not in the database,
/// so clearing the books and restoring a backup keep it, while erasing the data directory takes it away.
namespace tessaron::storage {

inline constexpr std::string_view install_identity_file = "install.json";

/// The identity in `directory`, minted once: a missing file is written silently, and one whose content is
/// not an identity is replaced with a warning. Two first reads at once mint one id. Only a failure to make
/// the directory or write the file is an error.
Result<InstallIdentity> load_install_identity(const std::filesystem::path& directory, const Clock& clock);

/// Mints a new identity and writes it aside and renames it over any earlier file.
Result<InstallIdentity> write_install_identity(const std::filesystem::path& directory, Instant now);

}  // namespace tessaron::storage
