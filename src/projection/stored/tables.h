#pragma once

#include <span>

#include "db/table.h"

namespace tessaron::projection {

/// Every table that the projection writes from a record, with that record. A table that several records
/// write appears once for each.
std::span<const db::TableRecord> stored_tables();

}  // namespace tessaron::projection
