#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"

/// Whether SQLite can read a database file at all. The file is looked at as it lies: nothing is written to
/// it, and no journal beside it is applied, made or removed.
namespace tessaron::db {

enum class Scrutiny {
  Schema,  ///< The header and the schema: quick, and where a file that is no database shows.
  Pages,   ///< Every page, as SQLite's quick check reads them: as long as the file is big.
};

/// SQLite's words for what is wrong with the file, or none when it reads. A file that cannot be opened for
/// another reason, such as one that is missing or that this account may not read, is a failure.
Result<std::optional<std::string>> find_damage(const std::filesystem::path& file, Scrutiny scrutiny);

/// The file as a URI that opens it read-only without making, applying or removing a journal beside it.
std::string read_only_uri(const std::filesystem::path& file);

}  // namespace tessaron::db
