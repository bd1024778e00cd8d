#pragma once

#include "db/connection.h"

namespace tessaron::db::schema {

/// Fills in what rows written by older builds lack. It finds nothing to do in a current database.
Result<> backfill(Connection& db);

}  // namespace tessaron::db::schema
