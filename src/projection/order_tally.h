#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

/// Tallies of what the orders that are no longer open add to the range reports that hang on whole orders (a
/// day's totals, a person's sales), kept by business date as each event changes them, so that a report of
/// many days reads a row for each day rather than every order and line. An open order changes with nearly
/// every command of a sale, so its part is read as it stands when the report is.
///
/// Each tally is the report's own query over a set of orders: the query reads the tables `orders` and
/// `tenders`, which are put before it as the orders of the set and their tenders. Over one order it is what
/// the order adds; over the open orders, what they add when the report is read; over a business date's
/// orders, what a fill of the tally takes.
namespace tessaron::projection {

struct OrderTally {
  /// Its record's first `keys` fields are its key, the business date first; the others are counts and sums
  /// that add up. A row whose counts are all 0 is no row.
  db::TableRecord table;
  std::size_t keys;
  /// To follow WITH and the orders and tenders of the set: the record's columns, a row for each key, of the
  /// set's orders of the business dates ?1 to ?2.
  std::string body;
};

/// The tally of each business date's totals, and of each person's sales on each business date.
const OrderTally& day_tally();
const OrderTally& staff_tally();
/// And of revenue by business date, brand, channel and platform.
const OrderTally& revenue_tally();
/// And of what each platform sold of each item on each business date.
const OrderTally& platform_item_tally();

/// The rows of the tally of the business dates ?1 to ?2, several to a key: what the kept rows hold, and what
/// the open orders add. To follow FROM.
std::string tallied_rows_sql(const OrderTally& tally);

/// What an order adds to each tally: nothing while it is open, or when there is no such order.
struct OrderTallyRows {
  std::vector<std::vector<db::Values>> rows;  ///< By tally.
};
Result<OrderTallyRows> order_tally_rows(db::Connection& db, std::string_view order_id);

/// Moves the kept tallies by what an order added after an event against what it added before it.
Result<> change_order_tallies(db::Connection& db, const OrderTallyRows& before, const OrderTallyRows& after);

/// Fills each tally, those of the items with them, that is empty though there is an order that is no longer
/// open, as in a venue of a build that kept none: in one pass over the business dates. Inside the caller's
/// transaction.
Result<> fill_tallies(db::Connection& db);

}  // namespace tessaron::projection
