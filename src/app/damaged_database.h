#pragma once

#include "base/files.h"
#include "db/soundness.h"
#include "model/damaged_database.h"

/// A device whose database cannot be read opens its window on a page that offers the backups beside it,
/// instead of stopping at its start. The file is kept as it lies until one of them is restored in its place.
namespace tessaron::app {

/// The file as the page describes it when SQLite cannot read it; none when it reads, or when whatever keeps
/// it from being looked at is no damage of the file's own, which the start then meets and reports.
std::optional<DamagedDatabase> find_damaged_database(const fs::path& data_directory, const fs::path& file,
                                                     db::Scrutiny scrutiny);

/// Whether a command is served while the database cannot be read: the page's own, and the window's.
bool serves_while_damaged(std::string_view command);

}  // namespace tessaron::app
