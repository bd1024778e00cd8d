#pragma once

#include "db/connection.h"
#include "model/sales_report.h"
#include "queries/report_sql.h"

/// The venue's sales over a range of business dates.
namespace tessaron::queries {

/// The currencies of the orders that were not voided, the most used first.
Result<std::vector<MoneyStampRow>> money_stamps_in_range(db::Connection& db, DateRange range);

/// A row for each date that has an order or a tender, oldest first.
/// The orders that are no longer open are read from their tallies, the open ones as they stand.
Result<std::vector<ReportDayRow>> range_days_report(db::Connection& db, DateRange range);

/// Read as the days' totals are, but for the orders whose discount as a whole is shared out over the lines of
/// several brands, which are read line by line.
Result<std::vector<ReportRevenueRow>> range_revenue_report(db::Connection& db, DateRange range);

Result<std::vector<ReportPaymentRow>> payment_mix_report(db::Connection& db, DateRange range);

/// The highest revenue first. Whoever only approved something has a row too.
/// Read as the days' totals are.
Result<std::vector<ReportStaffRow>> staff_sales_report(db::Connection& db, DateRange range);

/// The same three, every order read as it stands: what the tallies must always agree with.
Result<std::vector<ReportDayRow>> range_days_report_from_lines(db::Connection& db, DateRange range);
Result<std::vector<ReportRevenueRow>> range_revenue_report_from_lines(db::Connection& db, DateRange range);
Result<std::vector<ReportStaffRow>> staff_sales_report_from_lines(db::Connection& db, DateRange range);

}  // namespace tessaron::queries
