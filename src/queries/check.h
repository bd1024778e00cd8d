#pragma once

#include "db/connection.h"
#include "model/check.h"

/// The checks of a split order, and the preview of an even split.
namespace tessaron::queries {

/// In the order of the split; empty for an order that has none.
Result<std::vector<CheckView>> order_checks_view(db::Connection& db, std::string_view order_id);

/// The order's total in `ways` parts, divided as a split divides. Empty for no ways; more than 1,000 fail.
Result<std::vector<i64>> even_split_amounts(db::Connection& db, std::string_view order_id, i64 ways);

}  // namespace tessaron::queries
