#pragma once

#include "base/clock.h"
#include "db/connection.h"
#include "model/service_report.h"
#include "queries/report_sql.h"

/// Reports on time. A timestamp that does not read drops what depends on it, and never fails a report.
namespace tessaron::queries {

/// None for a timestamp that is missing or does not read.
std::optional<Instant> instant_of(const std::optional<std::string>& timestamp);

/// Whole seconds. None unless both ends are known and in order.
std::optional<i64> seconds_between(std::optional<Instant> start, std::optional<Instant> end);

/// A row for each hour in which an order closed.
Result<std::vector<ReportHourRow>> hourly_report(db::Connection& db, std::string_view business_date);

/// A row for each hour in which a dine-in order was open, up to the date's last arrival or departure.
Result<std::vector<OccupancyRow>> occupancy_report(db::Connection& db, std::string_view business_date);

Result<std::vector<TableTurnRow>> table_turns_report(db::Connection& db, DateRange range);

Result<std::vector<ServiceTimeRow>> service_times_report(db::Connection& db, DateRange range);

}  // namespace tessaron::queries
