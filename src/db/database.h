#pragma once

#include "db/connection.h"

namespace tessaron::db {

/// Opens a device's database for work: creates the file if need be, makes commits durable, writing each one's
/// pages to the log in one call (`gathered_log.h`), and brings the schema up to date. On any failure the file
/// keeps the shape and the rows it had.
Result<Connection> open_database(const std::filesystem::path& file);

}  // namespace tessaron::db
