#pragma once

#include "db/connection.h"
#include "model/day_summary.h"
#include "queries/line_sales.h"

namespace tessaron::queries {

/// Unlike the range reports, its revenue is net of the discounts on whole orders too.
Result<DaySummaryView> query_day_summary(db::Connection& db, std::string_view business_date);

/// The same for a caller that has read the date's `line_sales_of_date` already.
Result<DaySummaryView> summarise_day(db::Connection& db, std::string_view business_date,
                                     std::span<const LineSale> sales);

}  // namespace tessaron::queries
