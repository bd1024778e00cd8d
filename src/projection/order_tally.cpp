#include "projection/order_tally.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>

#include "base/log.h"
#include "json/value.h"
#include "projection/item_tally.h"
#include "projection/order_totals.h"
#include "projection/sale_sql.h"
#include "projection/stored/orders.h"

namespace tessaron::projection {
namespace {

/// The orders of a set and their tenders `t`, as the tables that a tally's body reads.
std::string set_sql(std::string_view orders, std::string_view tenders) {
  return fmt::format(R"sql(
    orders AS NOT MATERIALIZED (SELECT * FROM main.orders WHERE {}),
    tenders AS NOT MATERIALIZED (SELECT t.* FROM main.tenders t WHERE {}))sql",
                     orders, tenders);
}

/// The tenders of the set's orders.
constexpr std::string_view tenders_of_set = "t.order_id IN (SELECT id FROM orders)";

/// The columns of a tally, its key's and its counts'.
struct Columns {
  std::vector<std::string_view> key;
  std::vector<std::string_view> counts;

  explicit Columns(const OrderTally& tally) {
    const auto& fields = tally.table.record().fields;
    for (std::size_t index = 0; index < fields.size(); ++index)
      (index < tally.keys ? key : counts).push_back(db::column_of(fields[index]));
  }

  std::string all() const { return fmt::format("{}, {}", fmt::join(key, ", "), fmt::join(counts, ", ")); }
};

/// The tally's rows over the orders of a set, `orders` being what picks them from the table, and `tenders`
/// what picks their tenders `t`.
std::string rows_of_set_sql(const OrderTally& tally, std::string_view orders,
                            std::string_view tenders = tenders_of_set) {
  return fmt::format("SELECT {} FROM (WITH {}, {})", Columns(tally).all(), set_sql(orders, tenders),
                     tally.body);
}

/// The tally's rows over the orders of the business dates ?1 to `to` that the kept tallies hold, as a fill
/// takes them. The body's own dates bound the set, so that the index of dates is entered by them alone; the
/// tenders of every such order stand in it, each taken by its own date.
std::string rows_of_dates_sql(const OrderTally& tally, std::string_view to = "?2") {
  auto sql = rows_of_set_sql(
      tally,
      "business_date BETWEEN ?1 AND ?2 AND status != 'open' AND id NOT IN (SELECT order_id FROM "
      "main.orders_to_tally)",
      "EXISTS (SELECT 1 FROM main.orders WHERE id = t.order_id AND status != 'open') AND t.order_id NOT IN "
      "(SELECT order_id FROM main.orders_to_tally)");
  if (to == "?2") return sql;
  std::string bounded;
  for (std::size_t at = 0; at < sql.size(); ++at) {
    if (sql.compare(at, 2, "?2") == 0 && (at + 2 == sql.size() || !std::isdigit(sql[at + 2]))) {
      bounded += to;
      ++at;
    } else {
      bounded += sql[at];
    }
  }
  return bounded;
}

/// Adds a row of the key's and counts' values, in the record's order, to the kept row of its key.
std::string add_sql(const OrderTally& tally, std::string_view rows) {
  const Columns columns(tally);
  std::vector<std::string> sums;
  for (const auto& count : columns.counts) sums.push_back(fmt::format("{0} = {0} + excluded.{0}", count));
  return fmt::format("INSERT INTO {} ({}) {} ON CONFLICT ({}) DO UPDATE SET {}", tally.table.table,
                     columns.all(), rows, fmt::join(columns.key, ", "), fmt::join(sums, ", "));
}

/// Deletes the row of the key ?1, ?2, … if its counts are all 0.
std::string delete_empty_sql(const OrderTally& tally) {
  const Columns columns(tally);
  std::vector<std::string> conditions;
  for (std::size_t index = 0; index < columns.key.size(); ++index)
    conditions.push_back(fmt::format("{} = ?{}", columns.key[index], index + 1));
  for (const auto& count : columns.counts) conditions.push_back(fmt::format("{} = 0", count));
  return fmt::format("DELETE FROM {} WHERE {}", tally.table.table, fmt::join(conditions, " AND "));
}

std::span<const OrderTally* const> all_tallies() {
  static const OrderTally* const all[] = {&day_tally(), &staff_tally(), &revenue_tally(),
                                          &platform_item_tally()};
  return all;
}

/// What reads and writes each tally, made once.
struct Statements {
  std::string of_order;       ///< ?3 names the order.
  std::string of_orders;      ///< Those of the list ?3, JSON.
  std::string add_of_orders;  ///< The same, added to the kept rows.
  std::string add_of_dates;   ///< Those from ?1 to ?2.
  std::string add_row;        ///< Its columns' values as ?1, ?2, …
  std::string delete_empty;   ///< Its key's.
};

const Statements& statements_of(std::size_t index) {
  static const auto all = [] {
    std::vector<Statements> made;
    for (const auto* tally : all_tallies()) {
      std::vector<std::string> parameters;
      for (std::size_t column = 1; column <= tally->table.record().fields.size(); ++column)
        parameters.push_back(fmt::format("?{}", column));
      auto of_order = rows_of_set_sql(*tally, "id = ?3 AND status != 'open'");
      auto of_orders =
          rows_of_set_sql(*tally, "id IN (SELECT value FROM json_each(?3)) AND status != 'open'");
      auto add_of_orders = add_sql(*tally, fmt::format("{} WHERE true", of_orders));
      made.push_back(
          {.of_order = std::move(of_order),
           .of_orders = std::move(of_orders),
           .add_of_orders = std::move(add_of_orders),
           .add_of_dates = add_sql(*tally, fmt::format("{} WHERE true", rows_of_dates_sql(*tally))),
           .add_row = add_sql(*tally, fmt::format("VALUES ({})", fmt::join(parameters, ", "))),
           .delete_empty = delete_empty_sql(*tally)});
    }
    return made;
  }();
  return all[index];
}

/// Rows whose keys are alike, in the record's order.
bool same_key(const db::Values& left, const db::Values& right, std::size_t keys) {
  return std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(keys), right.begin());
}

i64 count_of(const db::Value& value) {
  const auto* count = std::get_if<i64>(&value.data);
  return count ? *count : 0;
}

/// The kinds of what staff give away or take back, as `giveaways_sql` names them in its `kind`.
constexpr std::string_view giveaway_kinds[] = {"discount", "comp", "void"};

/// For each kind of giveaway, the sum of `value` over the rows of that kind, named by the kind's plural and
/// `suffix`: `comps_taken`.
std::string sums_by_kind_sql(std::string_view value, std::string_view suffix = "") {
  std::vector<std::string> sums;
  for (const auto kind : giveaway_kinds)
    sums.push_back(fmt::format("SUM(IIF(kind = '{0}', {1}, 0)) AS {0}s{2}", kind, value, suffix));
  return fmt::format("{}", fmt::join(sums, ", "));
}

}  // namespace

const OrderTally& day_tally() {
  // The days' report over the set, with how many orders and tenders make each date's row.
  static const OrderTally tally{
      stored::day_tallies, 1,
      fmt::format(
          R"sql(
    {ranged}, sold AS MATERIALIZED (
      SELECT business_date, COUNT(*) AS orders, SUM({revenue}) AS gross,
             SUM({total}) FILTER (WHERE status = 'closed') AS closed_total,
             SUM(status = 'closed') AS closed, SUM(status = 'voided') AS voided,
             SUM(IIF({counts}, guest_count, 0)) AS guests
        FROM ranged_orders o GROUP BY business_date
    ), charged AS MATERIALIZED (
      SELECT business_date, SUM({charge}) FILTER (WHERE c.kind = 'charge') AS charges,
             SUM({charge}) FILTER (WHERE c.kind = 'discount') AS house_discounts
        FROM ranged_orders o CROSS JOIN order_charges c ON c.order_id = o.id
       WHERE {counts} AND c.removed = 0 GROUP BY business_date
    ), given AS MATERIALIZED (
      SELECT business_date, {given} FROM {giveaways} GROUP BY business_date
    ), tipped AS MATERIALIZED (
      SELECT business_date, COUNT(*) AS tenders, SUM(tip_minor) AS tips
        FROM tenders WHERE business_date BETWEEN ?1 AND ?2 GROUP BY business_date)
    SELECT business_date, COALESCE(orders, 0) AS orders, COALESCE(tenders, 0) AS tenders,
           COALESCE(gross, 0) AS gross_minor, COALESCE(closed_total, 0) AS closed_total_minor,
           COALESCE(closed, 0) AS orders_closed, COALESCE(voided, 0) AS orders_voided,
           COALESCE(guests, 0) AS guests,
           COALESCE(discounts, 0) + COALESCE(house_discounts, 0) AS discounts_minor,
           COALESCE(comps, 0) AS comps_minor, COALESCE(voids, 0) AS voids_minor,
           COALESCE(tips, 0) AS tips_minor, COALESCE(charges, 0) AS charges_minor
      FROM (SELECT business_date FROM sold UNION SELECT business_date FROM tipped)
      LEFT JOIN sold USING (business_date) LEFT JOIN given USING (business_date)
      LEFT JOIN charged USING (business_date) LEFT JOIN tipped USING (business_date))sql",
          fmt::arg("ranged", ranged_orders_sql()), fmt::arg("revenue", ranged_revenue_sql()),
          fmt::arg("total", ranged_total_sql()), fmt::arg("counts", order_counts_sql),
          fmt::arg("charge", charge_amount_sql_over("o.net_minor")), fmt::arg("giveaways", giveaways_sql),
          fmt::arg("given", sums_by_kind_sql("amount_minor")))};
  return tally;
}

const OrderTally& staff_tally() {
  // The staff report over the set by business date, with how many orders each person served and how many of
  // them had a tender, and how many discounts, comps and voids each took or approved.
  static const OrderTally tally{
      stored::staff_tallies, 2,
      fmt::format(
          R"sql(
    {discounted}, served AS MATERIALIZED (
      SELECT o.business_date, COALESCE(o.served_by_staff_id, o.opened_by_staff_id) AS staff_id,
             COUNT(*) AS served, SUM({revenue}) AS revenue, SUM({counts}) AS orders,
             SUM(IIF({counts}, o.guest_count, 0)) AS guests, SUM(o.tips) AS tips, COUNT(o.tips) AS tendered
        FROM (SELECT *, (SELECT SUM(tip_minor) FROM tenders WHERE order_id = orders.id) AS tips
                FROM orders WHERE business_date BETWEEN ?1 AND ?2) o
        LEFT JOIN discounted x ON x.order_id = o.id
       GROUP BY 1, 2
    ), given AS MATERIALIZED (SELECT * FROM {giveaways}
    ), acts AS (
      SELECT business_date, staff_id, kind, amount_minor AS taken, 0 AS approved FROM given
      UNION ALL
      SELECT business_date, approved_by_staff_id, kind, 0, amount_minor FROM given
       WHERE approved_by_staff_id IS NOT NULL
    ), acted AS MATERIALIZED (
      SELECT business_date, staff_id, COUNT(*) AS acts, {taken}, {approved} FROM acts GROUP BY 1, 2)
    SELECT business_date, staff_id, COALESCE(served, 0) AS served, COALESCE(orders, 0) AS orders,
           COALESCE(tendered, 0) AS tendered, COALESCE(acts, 0) AS acts,
           COALESCE(revenue, 0) AS revenue_minor, COALESCE(guests, 0) AS guests,
           COALESCE(tips, 0) AS tips_minor, COALESCE(discounts_taken, 0) AS discounts_taken_minor,
           COALESCE(discounts_approved, 0) AS discounts_approved_minor,
           COALESCE(comps_taken, 0) AS comps_taken_minor, COALESCE(comps_approved, 0) AS comps_approved_minor,
           COALESCE(voids_taken, 0) AS voids_taken_minor, COALESCE(voids_approved, 0) AS voids_approved_minor
      FROM (SELECT business_date, staff_id FROM served UNION SELECT business_date, staff_id FROM acted)
      LEFT JOIN served USING (business_date, staff_id) LEFT JOIN acted USING (business_date, staff_id))sql",
          fmt::arg("discounted", discounted_orders_sql), fmt::arg("revenue", discounted_revenue_sql()),
          fmt::arg("counts", order_counts_sql), fmt::arg("giveaways", giveaways_sql),
          fmt::arg("taken", sums_by_kind_sql("taken", "_taken")),
          fmt::arg("approved", sums_by_kind_sql("approved", "_approved")))};
  return tally;
}

const OrderTally& revenue_tally() {
  // The revenue report over the set: its lines by date, brand, channel and platform, each order's after what
  // was taken off it as a whole. Where that is to be shared out over the lines of several brands, as they
  // were entered, the order has a row of its own by its id, with its lines counted and nothing else, to be
  // read line by line.
  static const OrderTally tally{
      stored::revenue_tallies, 5,
      fmt::format(
          R"sql(
    {discounted}, sold AS MATERIALIZED (
      SELECT o.id, o.business_date, o.channel, COALESCE({platform}, '') AS platform,
             {order_discount} AS order_discount_minor
        FROM orders o
       WHERE o.business_date BETWEEN ?1 AND ?2 AND o.status != 'voided'
    ), parts AS MATERIALIZED (
      SELECT sold.id, sold.business_date, oi.brand, sold.channel, sold.platform, sold.order_discount_minor,
             COUNT(*) AS lines, SUM(oi.line_total_minor) AS line_total_minor,
             SUM(oi.line_total_minor - IIF(x.order_id IS NULL, 0, {line_discounts})) AS net_minor
        FROM sold LEFT JOIN discounted x ON x.order_id = sold.id CROSS JOIN order_items oi ON oi.order_id = sold.id
       WHERE {line_sold}
       GROUP BY sold.id, oi.brand
    ), shared AS MATERIALIZED (
      SELECT id FROM parts WHERE order_discount_minor != 0 GROUP BY id HAVING COUNT(*) > 1)
    SELECT business_date, IIF(s.id IS NULL, brand, '') AS brand, channel, platform,
           COALESCE(s.id, '') AS spread_order_id, SUM(lines) AS lines,
           SUM(IIF(s.id IS NULL, line_total_minor, 0)) AS line_total_minor,
           SUM(IIF(s.id IS NULL, CASE WHEN order_discount_minor = 0 OR net_minor < 1 THEN net_minor
                                      ELSE net_minor - MIN(order_discount_minor, net_minor) END, 0)) AS gross_minor
      FROM parts p LEFT JOIN shared s USING (id)
     GROUP BY 1, 2, 3, 4, 5)sql",
          fmt::arg("discounted", discounted_orders_sql), fmt::arg("platform", order_platform_sql),
          fmt::arg("order_discount", order_discount_sql()), fmt::arg("line_discounts", line_discounts_sql),
          fmt::arg("line_sold", line_sold_sql))};
  return tally;
}

const OrderTally& platform_item_tally() {
  // What each platform sold of each item: a line is counted once for every offer that its order took in.
  static const OrderTally tally{stored::platform_item_tallies, 4,
                                fmt::format(R"sql(
    platform_lines AS (
      SELECT o.business_date, e.platform, oi.brand, oi.catalog_item_id, COUNT(*) AS lines, SUM(oi.qty) AS qty,
             SUM(COALESCE(oi.qty_milli, oi.qty * 1000)) AS qty_milli, SUM(oi.line_total_minor) AS gross_minor
        FROM orders o CROSS JOIN external_orders e ON e.local_order_id = o.id
       CROSS JOIN order_items oi ON oi.order_id = o.id
       WHERE o.business_date BETWEEN ?1 AND ?2 AND o.status != 'voided' AND {}
       GROUP BY 1, 2, 3, 4)
    SELECT * FROM platform_lines)sql",
                                            line_sold_sql)};
  return tally;
}

std::string_view filled_from_sql() {
  return "COALESCE((SELECT filled_from FROM main.tally_fills), '')";
}

std::string tallied_rows_sql(const OrderTally& tally) {
  const Columns columns(tally);
  // The dates not filled yet are read from their orders, as a fill takes them.
  return fmt::format(
      "(SELECT {0} FROM {1} WHERE business_date BETWEEN MAX(?1, {2}) AND ?2 UNION ALL {3} UNION ALL {4})",
      columns.all(), tally.table.table, filled_from_sql(), rows_of_set_sql(tally, unfolded_orders_sql),
      rows_of_dates_sql(tally, fmt::format("MIN(?2, {})", filled_from_sql())));
}

namespace {

/// What an order adds to each tally: nothing while it is open, or when there is no such order.
struct OrderTallyRows {
  std::vector<std::vector<db::Values>> rows;  ///< By tally; none at all is nothing in each.
};

/// Each tally's rows as one of its statements reads them, ?3 naming an order or a list of them.
Result<std::vector<std::vector<db::Values>>> rows_read_by(db::Connection& db,
                                                          std::string Statements::*statement,
                                                          std::string_view orders) {
  std::vector<std::vector<db::Values>> rows(all_tallies().size());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    TRY(db.each_row(statements_of(index).*statement, db::Values{"", "~", orders},
                    [&](db::Row& row) -> Result<> {
                      auto& values = rows[index].emplace_back();
                      for (int column = 0; column < row.column_count(); ++column)
                        values.push_back(row.value(column));
                      return {};
                    }));
  }
  return rows;
}

Result<OrderTallyRows> order_tally_rows(db::Connection& db, std::string_view order_id) {
  return OrderTallyRows{.rows = TRY(rows_read_by(db, &Statements::of_order, order_id))};
}

/// Adds what the orders of a list, JSON, add to each tally to the kept rows, which hold nothing of them: one
/// statement for each tally over all of them, without reading its rows first.
Result<> add_order_tallies(db::Connection& db, std::string_view order_ids) {
  // Every row that the order adds has a count above 0, so none comes to a row of no counts.
  for (std::size_t index = 0; index < all_tallies().size(); ++index)
    TRY(db.run(statements_of(index).add_of_orders, db::Values{"", "~", order_ids}));
  return {};
}

/// Moves the kept tallies by what an order adds after an event against what it added before it.
Result<> change_order_tallies(db::Connection& db, const OrderTallyRows& before, const OrderTallyRows& after) {
  static const std::vector<db::Values> none;
  for (std::size_t index = 0; index < all_tallies().size(); ++index) {
    const auto& tally = *all_tallies()[index];
    const auto& was = index < before.rows.size() ? before.rows[index] : none;
    const auto& is = index < after.rows.size() ? after.rows[index] : none;
    if (was == is) continue;
    const auto& statements = statements_of(index);
    // Each key of either, moved by what it holds after less what it held before.
    std::vector<const db::Values*> keys;
    for (const auto* rows : {&was, &is})
      for (const auto& row : *rows)
        if (std::ranges::none_of(keys,
                                 [&](const db::Values* key) { return same_key(*key, row, tally.keys); }))
          keys.push_back(&row);
    for (const auto* key : keys) {
      db::Values change(key->begin(), key->begin() + static_cast<std::ptrdiff_t>(tally.keys));
      change.resize(key->size(), db::Value(i64{0}));
      bool moved = false;
      for (const auto* rows : {&was, &is}) {
        const i64 sign = rows == &was ? -1 : 1;
        for (const auto& row : *rows) {
          if (!same_key(*key, row, tally.keys)) continue;
          for (std::size_t column = tally.keys; column < row.size(); ++column) {
            const auto by = sign * count_of(row[column]);
            change[column] = db::Value(count_of(change[column]) + by);
          }
        }
      }
      for (std::size_t column = tally.keys; column < change.size(); ++column)
        moved = moved || count_of(change[column]) != 0;
      if (!moved) continue;
      TRY(db.run(statements.add_row, change));
      change.resize(tally.keys);
      TRY(db.run(statements.delete_empty, change));
    }
  }
  return {};
}

/// The lower bound of the `count` newest business dates below `to` that a fill takes next, at least one: just
/// after the newest date of those that come after them, so that a tender dated between the two is still
/// counted; '' where they are the oldest.
Result<std::string> fill_dates_from(db::Connection& db, const std::string& to, std::size_t count) {
  count = std::max<std::size_t>(count, 1);
  const auto dates = TRY(db.all<std::string>(
      "SELECT DISTINCT business_date FROM orders WHERE business_date < ?1 ORDER BY business_date DESC LIMIT ?2",
      to, static_cast<i64>(count + 1)));
  return dates.size() > count ? dates.back() + "~" : "";
}

/// The items' tally of the business dates `from` to `to` filled again: what events left in its rows of them
/// gives way to what their orders add now.
Result<> refill_item_tallies(db::Connection& db, const std::string& from, const std::string& to) {
  TRY(db.run("DELETE FROM item_tallies WHERE business_date BETWEEN ?1 AND ?2", from, to));
  return tally_items_of_dates(db, from, to);
}

/// And the order tally of that index.
Result<> refill_order_tally(db::Connection& db, std::size_t index, const std::string& from,
                            const std::string& to) {
  TRY(db.run(
      fmt::format("DELETE FROM {} WHERE business_date BETWEEN ?1 AND ?2", all_tallies()[index]->table.table),
      from, to));
  return db.run(statements_of(index).add_of_dates, db::Values{from, to});
}

/// Marks every tally filled from `from` on, the business dates after it counting as filled: the fill goes on
/// below it, or, where it is '', is over. Whether older dates are left.
Result<bool> filled_down_to(db::Connection& db, const std::string& from) {
  if (!from.empty()) {
    TRY(db.run(
        "UPDATE tally_fills SET filled_from = ?1, filling_from = '', filling_to = '', tallies_filled = 0",
        from));
    return true;
  }
  TRY(db.run("DELETE FROM tally_fills"));
  log::info("db: the tallies of the orders that are no longer open are filled");
  return false;
}

}  // namespace

Result<bool> order_is_folded(db::Connection& db, std::string_view order_id) {
  return db.exists(
      "SELECT 1 FROM orders WHERE id = ?1 AND status != 'open' AND id NOT IN (SELECT order_id FROM "
      "orders_to_tally)",
      order_id);
}

Result<> unfold_order(db::Connection& db, std::string_view order_id) {
  // Named first, so that an item that its lines named is named again by those that the tallies keep.
  TRY(
      db.run("INSERT INTO orders_to_tally (order_id, business_date) SELECT id, business_date FROM orders "
             "WHERE id = ?1 ON CONFLICT DO NOTHING",
             order_id));
  TRY(change_item_tallies(db, TRY(order_item_tallies(db, order_id)), {}));
  return change_order_tallies(db, TRY(order_tally_rows(db, order_id)), {});
}

Result<> queue_order(db::Connection& db, std::string_view order_id) {
  return db.run(
      "INSERT INTO orders_to_tally (order_id, business_date) SELECT id, business_date FROM orders "
      "WHERE id = ?1 AND status != 'open' "
      "ON CONFLICT DO NOTHING",
      order_id);
}

Result<bool> fold_orders(db::Connection& db, std::size_t at_most) {
  auto waiting = TRY(
      db.all<std::string>("SELECT order_id FROM orders_to_tally LIMIT ?1", static_cast<i64>(at_most + 1)));
  const bool more = waiting.size() > at_most;
  if (more) waiting.resize(at_most);
  if (waiting.empty()) return false;
  // All of them at once, each tally in one statement over the list: an order that is open again, or gone,
  // adds nothing.
  json::Array listed;
  for (auto& order_id : waiting) listed.emplace_back(std::move(order_id));
  const auto order_ids = json::Value(std::move(listed)).dump();
  TRY(change_item_tallies(db, {}, TRY(orders_item_tallies(db, order_ids))));
  TRY(add_order_tallies(db, order_ids));
  TRY(db.run("DELETE FROM orders_to_tally WHERE order_id IN (SELECT value FROM json_each(?1))", order_ids));
  return more;
}

Result<> fold_all_orders(db::Connection& db) {
  while (TRY(fold_orders(db, 1024))) {
  }
  return {};
}

Result<TalliedOrders> tally_orders(db::Connection& db, std::string_view order_ids) {
  return TalliedOrders{.items = TRY(orders_item_tallies(db, order_ids)),
                       .rows = TRY(rows_read_by(db, &Statements::of_orders, order_ids))};
}

Result<> add_tallied_orders(db::Connection& db, const TalliedOrders& tallied) {
  TRY(change_item_tallies(db, {}, tallied.items));
  // Each row as the statement over the list would have added it: no row that an order adds has all its counts
  // at 0.
  for (std::size_t index = 0; index < tallied.rows.size() && index < all_tallies().size(); ++index)
    for (const auto& row : tallied.rows[index]) TRY(db.run(statements_of(index).add_row, row));
  return {};
}

Result<bool> begin_filling_tallies(db::Connection& db) {
  if (TRY(db.exists("SELECT 1 FROM tally_fills"))) return true;
  // Every order that the tallies hold has a row of its date's totals, and each of its lines one of its item.
  const bool kept =
      TRY(db.exists("SELECT 1 FROM day_tallies"))
          ? TRY(db.exists("SELECT 1 FROM item_tallies")) ||
                !TRY(db.exists(
                    fmt::format("SELECT 1 FROM orders o CROSS JOIN order_items oi ON oi.order_id = o.id "
                                "WHERE {}",
                                folded_orders_of_o_sql)))
          : !TRY(db.exists(fmt::format("SELECT 1 FROM orders o WHERE {}", folded_orders_of_o_sql)));
  // A build before this one kept the items' tallies without each line's share of its order's discount.
  const bool shared =
      !TRY(db.exists("SELECT 1 FROM item_tallies WHERE order_discount_share_minor IS NULL LIMIT 1"));
  if (kept && shared) return false;
  TRY(db.insert(stored::tally_fills, {.id = 1, .filled_from = "~"}));
  log::info("db: the tallies of the orders that are no longer open are to be filled");
  return true;
}

Result<bool> fill_tallies_of_a_month(db::Connection& db, std::size_t dates_at_once) {
  const auto to = TRY(db.maybe<std::string>("SELECT filled_from FROM tally_fills"));
  if (!to) return false;
  // A month of dates at a time: a statement for each date costs twice as much, and one for all of them would
  // hold every order's figures at once. Each month ends where the one after it began.
  const auto from = TRY(fill_dates_from(db, *to, dates_at_once));
  TRY(refill_item_tallies(db, from, *to));
  for (std::size_t index = 0; index < all_tallies().size(); ++index)
    TRY(refill_order_tally(db, index, from, *to));
  return filled_down_to(db, from);
}

Result<TallyFillTurn> fill_part_of_the_tallies(db::Connection& db, std::size_t dates_at_once) {
  const auto fill = TRY(db.select_first<stored::TallyFill>("FROM tally_fills"));
  if (!fill) return TallyFillTurn{};
  const auto& to = fill->filled_from;
  // The dates under way go on from their next tally as long as the bound is where they began at; a build
  // that fills a date in one turn moves it, and its dates are begun again.
  const bool going_on = fill->tallies_filled > 0 && fill->filling_to == to;
  const auto from = going_on ? fill->filling_from : TRY(fill_dates_from(db, to, dates_at_once));
  auto filled = static_cast<std::size_t>(going_on ? fill->tallies_filled : 0);
  // From the first tally of these dates on the events keep its rows, though the reports read these dates
  // from their orders until the last tally of them is filled.
  const TallyFillTurn turn{.began = filled == 0, .more = true};
  if (filled == 0) {
    TRY(refill_item_tallies(db, from, to));
    ++filled;
  } else {
    // The orders' tallies two to a turn: each of them takes about half of what the items' does.
    for (const auto last = std::min(filled + 1, all_tallies().size()); filled <= last; ++filled)
      TRY(refill_order_tally(db, filled - 1, from, to));
  }
  if (filled <= all_tallies().size()) {
    TRY(db.run("UPDATE tally_fills SET filling_from = ?1, filling_to = ?2, tallies_filled = ?3", from, to,
               static_cast<i64>(filled)));
    return turn;
  }
  return TallyFillTurn{.began = turn.began, .more = TRY(filled_down_to(db, from))};
}

Result<> read_ahead_of_the_next_part(db::Connection& reader, std::size_t dates_at_once) {
  const auto fill = TRY(reader.select_first<stored::TallyFill>("FROM tally_fills"));
  if (!fill) return {};
  const auto& to = fill->filled_from;
  // Only ahead of the items' part, the same dates as the turn will take unless a turn comes between: the
  // other parts read mostly what it left in memory, and reading theirs twice would cost more than they wait.
  if (fill->tallies_filled > 0 && fill->filling_to == to) return {};
  return read_items_of_dates(reader, TRY(fill_dates_from(reader, to, dates_at_once)), to);
}

std::size_t dates_for_the_next_turn(std::size_t dates, std::chrono::microseconds took,
                                    std::chrono::microseconds aim) {
  static constexpr std::size_t month = 31;
  dates = std::max<std::size_t>(dates, 1);
  const auto fitting = took.count() <= 0 ? 2 * dates
                                         : static_cast<std::size_t>(static_cast<double>(dates) *
                                                                    static_cast<double>(aim.count()) /
                                                                    static_cast<double>(took.count()));
  return std::clamp<std::size_t>(fitting, 1, std::min(2 * dates, month));
}

Result<> fill_tallies(db::Connection& db) {
  if (!TRY(db.transaction([&] { return begin_filling_tallies(db); }))) return {};
  while (TRY(db.transaction([&] { return fill_tallies_of_a_month(db); }))) {
  }
  return {};
}

}  // namespace tessaron::projection
