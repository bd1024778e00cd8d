#pragma once

#include "queries/platform_report.h"

/// The offers of `platform_orders_report`, added up.
namespace tessaron::queries {

/// When each platform brings orders. By business date, hour and platform.
Result<std::vector<PlatformSlotRow>> platform_hours_report(db::Connection& db, DateRange range);

/// By platform, and within one the most frequent ending first.
Result<std::vector<PlatformEndingRow>> platform_endings_report(db::Connection& db, DateRange range);

}  // namespace tessaron::queries
