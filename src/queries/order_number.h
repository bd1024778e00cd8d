#pragma once

#include <string_view>

#include "base/result.h"
#include "db/connection.h"

namespace tessaron::queries {

/// The pickup number of a day's `ordinal`-th order, counting from 1. The numbers are shuffled, so that one
/// tells nothing of the day's trade: the first 900 are 100 to 999, the next 9000 are 1000 to 9999.
i64 order_number_of(std::string_view business_date, i64 ordinal);

/// The number that the day's next order gets. Only the single writer may rely on it.
Result<i64> next_order_number(db::Connection& db, std::string_view business_date);

}  // namespace tessaron::queries
