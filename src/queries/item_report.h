#pragma once

#include "db/connection.h"
#include "model/sales_report.h"
#include "queries/report_sql.h"

/// What sold, item by item. An item is known by its brand and its id, whatever it was called at the time.
namespace tessaron::queries {

/// The highest gross first, and after them the rows that hold nothing but returns of earlier sales.
Result<std::vector<ReportItemRow>> item_sales_report(db::Connection& db, DateRange range);

Result<std::vector<ReportItemDayRow>> item_history_report(db::Connection& db, DateRange range,
                                                          std::string_view brand,
                                                          std::string_view catalog_item_id);

}  // namespace tessaron::queries
