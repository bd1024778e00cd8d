#pragma once

#include "base/files.h"
#include "db/connection.h"
#include "model/database_stats.h"

namespace tessaron::storage {

/// Reads the whole log, so run it beside the writer. `file` is where `db` was opened from.
Result<DatabaseStats> measure_database(db::Connection& db, const fs::path& file);

Result<Outstanding> count_outstanding_work(db::Connection& db);

/// The newest business date of the log; none when that is empty.
Result<std::optional<std::string>> last_event_business_date(db::Connection& db);

}  // namespace tessaron::storage
