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

/// Whether the order adds to the tallies: it is no longer open. An open order adds nothing.
Result<bool> order_is_tallied(db::Connection& db, std::string_view order_id);

/// What an order adds to each tally: nothing while it is open, or when there is no such order.
struct OrderTallyRows {
  std::vector<std::vector<db::Values>> rows;  ///< By tally; none at all is nothing in each.
};
Result<OrderTallyRows> order_tally_rows(db::Connection& db, std::string_view order_id);

/// Moves the kept tallies by what an order added after an event against what it added before it.
Result<> change_order_tallies(db::Connection& db, const OrderTallyRows& before, const OrderTallyRows& after);

/// Adds what an order adds to each tally to the kept rows, where it added nothing before the event, as at its
/// close: one statement for each tally, without reading its rows first.
Result<> add_order_tallies(db::Connection& db, std::string_view order_id);

/// The business date from which on the kept tallies hold every order that is no longer open, as SQL: '' but
/// while a venue that kept none has them filled. The dates before it are read from their orders.
std::string_view filled_from_sql();

/// Marks the tallies, those of the items with them, to be filled when they hold nothing though there is an
/// order that is no longer open, as in a venue of a build that kept none. Whether some are still to be
/// filled. Inside the caller's transaction.
Result<bool> begin_filling_tallies(db::Connection& db);

/// Fills every tally for the newest month of business dates not yet filled, replacing whatever events left in
/// its rows meanwhile. Whether there are older ones left. Inside the caller's transaction, which should be
/// one of its own, so that a stop keeps the months before it and the next start goes on from there.
/// `dates` is how many business dates make a month.
Result<bool> fill_tallies_of_a_month(db::Connection& db, std::size_t dates = 31);

/// All of it at once, a month to each transaction of its own.
Result<> fill_tallies(db::Connection& db);

}  // namespace tessaron::projection
