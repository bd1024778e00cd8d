#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "projection/item_tally.h"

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

/// The tally of each business date's totals, and of each person's sales on each business date. Each body,
/// after a WITH of its own, is its report over every order of the dates, by date.
const OrderTally& day_tally();
const OrderTally& staff_tally();
/// And of revenue by business date, brand, channel and platform.
const OrderTally& revenue_tally();
/// And of what each platform sold of each item on each business date.
const OrderTally& platform_item_tally();

/// The rows of the tally of the business dates ?1 to ?2, several to a key: what the kept rows hold, and what
/// the open orders add. To follow FROM.
std::string tallied_rows_sql(const OrderTally& tally);

/// The orders that a report reads from their lines beside the kept tallies, as SQL over the table `orders`
/// (or `o`): the open ones, and those that the tallies do not hold yet. A report or a tally takes the others
/// from the kept rows alone.
inline constexpr std::string_view unfolded_orders_sql =
    "(status = 'open' OR id IN (SELECT order_id FROM main.orders_to_tally))";
inline constexpr std::string_view unfolded_orders_of_o_sql =
    "(o.status = 'open' OR o.id IN (SELECT order_id FROM main.orders_to_tally))";
/// And of those that are no longer open, those that the kept tallies hold.
inline constexpr std::string_view folded_orders_of_o_sql =
    "o.status != 'open' AND o.id NOT IN (SELECT order_id FROM main.orders_to_tally)";

/// Whether the kept tallies hold what the order adds: it is no longer open, nor waits to be added. An open
/// order adds nothing.
Result<bool> order_is_folded(db::Connection& db, std::string_view order_id);

/// Before an event changes an order that the tallies hold: takes what it adds out of them and names it among
/// the orders to be added, so that they hold nothing of it until it is added again as it stands then.
Result<> unfold_order(db::Connection& db, std::string_view order_id);

/// After an event: names the order among those to be added to the tallies if it is no longer open and they
/// hold nothing of it. Once for each order, however often it changes before it is added.
Result<> queue_order(db::Connection& db, std::string_view order_id);

/// Adds at most `at_most` of the orders waiting to the tallies, each as it stands now, all of them together,
/// and takes them off the list, inside the caller's transaction: a transaction undone leaves them waiting, a
/// transaction done never leaves one counted twice. Whether more are waiting.
Result<bool> fold_orders(db::Connection& db, std::size_t at_most);

/// All that are waiting, inside the caller's transaction.
Result<> fold_all_orders(db::Connection& db);

/// What the orders of a list add to the tallies, read but not yet added: by item, and each order tally's
/// rows.
struct TalliedOrders {
  ItemTallies items;
  std::vector<std::vector<db::Values>> rows;
};

/// Reads what the orders of a list, JSON, add to the tallies as they stand, writing nothing: on a reader's
/// snapshot, beside the writer, for a bulk load that adds them itself later with `add_tallied_orders`.
Result<TalliedOrders> tally_orders(db::Connection& db, std::string_view order_ids);

/// Adds what `tally_orders` read to the kept rows, as `fold_orders` would have added those orders, inside the
/// caller's transaction. The caller sees to it that the tallies hold nothing of them, that they are no
/// longer listed as waiting, and that none has changed since they were read.
Result<> add_tallied_orders(db::Connection& db, const TalliedOrders& tallied);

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
/// `dates` is how many business dates make a month: the engine's thread takes fewer to a turn beside
/// commands.
Result<bool> fill_tallies_of_a_month(db::Connection& db, std::size_t dates = 31);

/// What a turn of `fill_part_of_the_tallies` did.
struct TallyFillTurn {
  /// It began dates, with the items' tally, the largest of a date's.
  bool began = false;
  /// Some tallies, or older dates, are left.
  bool more = false;
};

/// Fills a part of the tallies of the newest business dates not yet filled, replacing whatever events left in
/// its rows meanwhile: the items' first, then two of the others, then the last two, for the same dates, so
/// that a turn holds the lock for a part of a date rather than the whole of it. The dates count as filled,
/// and the reports read them from the tallies, only once the last is. `dates` is how many dates a turn that
/// begins takes. Inside the caller's transaction, which should be one of its own, so that a stop keeps what
/// it had filled and the next start goes on from there.
Result<TallyFillTurn> fill_part_of_the_tallies(db::Connection& db, std::size_t dates = 1);

/// Reads the lines that the next `fill_part_of_the_tallies` of as many `dates` reads when it begins dates
/// with their items' tally, and keeps none of it; nothing when the next turn goes on with the other tallies.
/// On a reader beside the writer, before the turn takes the engine's lock, so that the pages of a large file
/// that the turn needs are read from the disk meanwhile rather than under the lock. The turn reads them again
/// itself, so that whatever a command changes in between is counted.
Result<> read_ahead_of_the_next_part(db::Connection& reader, std::size_t dates = 1);

/// How many business dates the next turn of a fill beside commands takes, so that it lasts about `aim`: the
/// last turn took `took` for `dates` of them. From one, which a turn always takes, to a month; it at most
/// doubles from one turn to the next, since a turn of few dates tells little of what more would cost.
std::size_t dates_for_the_next_turn(std::size_t dates, std::chrono::microseconds took,
                                    std::chrono::microseconds aim);

/// All of it at once, a month to each transaction of its own.
Result<> fill_tallies(db::Connection& db);

}  // namespace tessaron::projection
