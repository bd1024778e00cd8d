#pragma once

#include <map>
#include <string>
#include <tuple>

#include "db/connection.h"
#include "model/envelope.h"
#include "projection/discount_shares.h"
#include "projection/stored/orders.h"

/// The item tallies: what the lines of the orders that are no longer open come to, item by item and business
/// date by business date, kept as each event changes them. An open order's lines change with nearly every
/// command of a sale, so they are left to be read as they stand; a report adds them to the tallies.
namespace tessaron::projection {

/// Date, brand, item, channel, daypart, customer group, platform and the net of an unrated costed line.
using ItemTallyKey = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string,
                                std::string, i64>;

/// Tallies by their keys.
using ItemTallies = std::map<ItemTallyKey, stored::ItemTally>;

ItemTallyKey key_of(const stored::ItemTally& tally);

/// A line of an order, as the item tallies and the item report read it. Its text is the row's, read where it
/// lies: a month holds tens of thousands of lines, and copying each into a record took as long as the query.
struct ItemLine {
  std::string_view business_date;
  std::string_view brand;
  std::string_view catalog_item_id;
  std::string_view name;
  std::optional<std::string_view> measure;
  std::string_view created_at;
  std::string_view channel;
  std::optional<std::string_view> daypart;
  std::optional<std::string_view> customer_group_id;
  std::optional<std::string_view> platform;
  i64 qty = 0;
  i64 qty_milli = 0;
  i64 gross_minor = 0;
  i64 discount_minor = 0;
  bool cost_stamped = false;
  std::optional<i64> cost_minor;
  std::optional<i64> vat_bp;
  bool sold = false;
  std::string_view order_id;
  std::string_view line_id;
  /// What was taken off its order as a whole, of which a sold line bears a share.
  i64 order_discount_minor = 0;

  /// How many columns `item_line_columns_sql` selects.
  static constexpr int columns = 21;

  /// From those columns, in their order: a NULL where there has to be a value is an error of `source`'s.
  static Result<ItemLine> of(db::Row& row, std::string_view source);

  i64 net_minor() const { return gross_minor - discount_minor; }

  /// Nothing where the rate is unknown.
  i64 without_vat(i64 amount_minor) const;
};

/// The columns of a line `oi` of the order `o` that `ItemLine` reads, in the order of its members, given what
/// stands for the order's platform, for the line's own discounts, for its rate of VAT and for what was taken
/// off its order as a whole.
std::string item_line_columns_sql(std::string_view platform_sql, std::string_view discounts_sql,
                                  std::string_view vat_bp_sql, std::string_view order_discount_sql);

/// Where the share of a line's order's discount goes, in the item tallies and in the item report.
using ItemTallyShares = OrderDiscountShares<stored::ItemTally*>;

/// Adds one line, as a report reads it, to the tallies: every line names its item, and a sold one counts. A
/// sold line of an order that had something taken off as a whole waits in `shares` for its share of it.
void add_line(ItemTallies& tallies, ItemTallyShares& shares, const ItemLine& line);

/// Gives the lines that wait in `shares` their shares of their orders' discounts.
void add_shares(ItemTallyShares& shares);

/// What the order adds to the tallies: nothing while it is open, or when there is no such order.
Result<ItemTallies> order_item_tallies(db::Connection& db, std::string_view order_id);
/// And what the orders of a list, JSON, add together.
Result<ItemTallies> orders_item_tallies(db::Connection& db, std::string_view order_ids);

/// The orders whose tallies an event may change: the one it names, and those its payload names.
std::vector<std::string> orders_named_by(const Event& event);

/// Moves the stored tallies by what the orders added after an event against what they added before it.
Result<> change_item_tallies(db::Connection& db, const ItemTallies& before, const ItemTallies& after);

/// Adds the lines of the orders of the business dates `from` to `to` that are no longer open to the tallies,
/// which hold none of those dates.
Result<> tally_items_of_dates(db::Connection& db, std::string_view from, std::string_view to);

/// Reads what `tally_items_of_dates` reads of the same dates and keeps none of it, on any connection, so that
/// its pages are in memory when that runs.
Result<> read_items_of_dates(db::Connection& db, std::string_view from, std::string_view to);

}  // namespace tessaron::projection
