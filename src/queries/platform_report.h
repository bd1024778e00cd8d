#pragma once

#include "db/connection.h"
#include "model/platform_report.h"
#include "queries/report_sql.h"

/// Trade through delivery platforms. An offer that opened no order belongs to the business date on which it
/// arrived.
namespace tessaron::queries {

/// A row for each platform, brand and listing, in the order of their first offers.
Result<std::vector<ExternalOfferCountRow>> external_offer_counts(db::Connection& db,
                                                                 std::string_view business_date);

/// The highest gross first. The orders that are no longer open are read from their tallies, the open ones as
/// they stand.
Result<std::vector<PlatformItemRow>> platform_items_report(db::Connection& db, DateRange range);

/// The same, every order read as it stands: what the tallies must always agree with.
Result<std::vector<PlatformItemRow>> platform_items_report_from_lines(db::Connection& db, DateRange range);

/// In the order of arrival. Stored JSON that does not read only blanks the figures that come from it.
Result<std::vector<PlatformOrderRow>> platform_orders_report(db::Connection& db, DateRange range);

/// The offers summed by platform, listing, business date and hour of arrival, in the order of date, hour and
/// platform.
Result<std::vector<PlatformSlotRow>> platform_hours_report(db::Connection& db, DateRange range);

/// The offers counted by how they ended; by platform, and within one the most frequent ending first.
Result<std::vector<PlatformEndingRow>> platform_endings_report(db::Connection& db, DateRange range);

}  // namespace tessaron::queries
