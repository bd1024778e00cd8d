#pragma once

#include "db/connection.h"
#include "model/supply_usage.h"

namespace tessaron::queries {

/// Between two business dates, both included.
Result<SupplyUsageView> query_supply_usage(db::Connection& db, std::string_view from_date,
                                           std::string_view to_date);

}  // namespace tessaron::queries
