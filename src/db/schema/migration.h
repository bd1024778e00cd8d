#pragma once

#include "db/connection.h"

namespace tessaron::db::schema {

/// Gives a database of any earlier shape the tables, columns, indexes and views of `tables.h`, inside the
/// caller's transaction. There is no version number: the file is compared with a fresh schema. No value is
/// lost, and what this build does not know stays, so a file also survives a step back to an older build.
Result<> migrate(Connection& db);

}  // namespace tessaron::db::schema
