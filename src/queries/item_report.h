#pragma once

#include "db/connection.h"
#include "model/sales_report.h"
#include "queries/report_sql.h"

/// What sold, item by item. An item is known by its brand and its id, whatever it was called at the time.
namespace tessaron::queries {

/// The highest gross first, and after them the rows that hold nothing but returns of earlier sales.
/// The orders that are no longer open are read from their item tallies, the open ones line by line.
Result<std::vector<ReportItemRow>> item_sales_report(db::Connection& db, DateRange range);

/// The same, every order read line by line: what the tallies must always agree with.
Result<std::vector<ReportItemRow>> item_sales_report_from_lines(db::Connection& db, DateRange range);

Result<std::vector<ReportItemDayRow>> item_history_report(db::Connection& db, DateRange range,
                                                          std::string_view brand,
                                                          std::string_view catalog_item_id);

}  // namespace tessaron::queries
