#include "projection/item_tally.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/log.h"
#include "base/money.h"
#include "projection/sale_sql.h"

namespace tessaron::projection {
namespace {

/// The lines `oi` that `lines` picks of the orders `o` that `orders` picks, with what was taken off each
/// order as a whole, worked out once for the order. An order's platform is that of its first arrival.
std::string lines_sql(std::string_view orders, std::string_view lines = "true") {
  return fmt::format(
      R"sql(
    WITH whole AS MATERIALIZED (
      SELECT o.id, {0} AS discount_minor FROM orders o WHERE o.status != 'open' AND {1})
    SELECT {2}
      FROM whole w CROSS JOIN orders o ON o.id = w.id CROSS JOIN order_items oi ON oi.order_id = o.id
     WHERE {3})sql",
      order_discount_sql(), orders,
      item_line_columns_sql(order_platform_sql, line_discounts_sql, "oi.vat_bp", "w.discount_minor"), lines);
}

/// Those of one order, of the orders of a list, JSON, and of an item on a business date and of the business
/// dates ?1 to ?2 among the orders that the kept tallies hold, made once: the second runs at every turn that
/// adds orders to the tallies.
const std::string& lines_of_order_sql() {
  static const auto sql = lines_sql("o.id = ?1");
  return sql;
}

const std::string& lines_of_orders_sql() {
  static const auto sql = lines_sql("o.id IN (SELECT value FROM json_each(?1))");
  return sql;
}

constexpr std::string_view held_sql = "o.id NOT IN (SELECT order_id FROM main.orders_to_tally)";

const std::string& lines_of_item_sql() {
  static const auto sql = lines_sql(fmt::format("o.business_date = ?1 AND {}", held_sql),
                                    "oi.brand = ?2 AND oi.catalog_item_id = ?3");
  return sql;
}

const std::string& lines_of_dates_sql() {
  static const auto sql = lines_sql(fmt::format("o.business_date BETWEEN ?1 AND ?2 AND {}", held_sql));
  return sql;
}

/// What the lines that `sql` reads add to the tallies.
Result<ItemTallies> tallies_of_lines(db::Connection& db, const std::string& sql,
                                     const db::Values& parameters) {
  ItemTallies tallies;
  ItemTallyShares shares;
  TRY(db.each_row(sql, parameters, [&](db::Row& row) -> Result<> {
    add_line(tallies, shares, TRY(ItemLine::of(row, "item tally")));
    return {};
  }));
  add_shares(shares);
  return tallies;
}

/// Which of two tallies' newest lines names the item: the later, and of two at once the greater name.
bool names_later(const stored::ItemTally& left, const stored::ItemTally& right) {
  return std::tie(left.newest_at, left.name, left.measure) >
         std::tie(right.newest_at, right.name, right.measure);
}

void take_naming(stored::ItemTally& to, const stored::ItemTally& from) {
  to.newest_at = from.newest_at;
  to.name = from.name;
  to.measure = from.measure;
}

/// A tally's counts, in the order of the table's columns; the shares, which came later, stand last.
constexpr std::array<i64 stored::ItemTally::*, 11> counts{&stored::ItemTally::lines,
                                                          &stored::ItemTally::sold_lines,
                                                          &stored::ItemTally::qty,
                                                          &stored::ItemTally::qty_milli,
                                                          &stored::ItemTally::gross_minor,
                                                          &stored::ItemTally::discount_minor,
                                                          &stored::ItemTally::cost_minor,
                                                          &stored::ItemTally::costed_net_minor,
                                                          &stored::ItemTally::costed_lines,
                                                          &stored::ItemTally::uncosted_lines,
                                                          &stored::ItemTally::order_discount_share_minor};

/// Each count of `to` moved by those of `after` less those of `before`.
void add_difference(stored::ItemTally& to, const stored::ItemTally& after, const stored::ItemTally& before) {
  for (const auto count : counts) to.*count += after.*count - before.*count;
}

bool same_counts(const stored::ItemTally& left, const stored::ItemTally& right) {
  return std::ranges::all_of(counts, [&](const auto count) { return left.*count == right.*count; });
}

bool same_naming(const stored::ItemTally& left, const stored::ItemTally& right) {
  return std::tie(left.newest_at, left.name, left.measure) ==
         std::tie(right.newest_at, right.name, right.measure);
}

/// The stored row of the key ?1 to ?8, and what deletes it.
constexpr std::string_view stored_tally_clauses =
    "FROM item_tallies WHERE business_date = ?1 AND brand = ?2 AND catalog_item_id = ?3 AND channel = ?4 "
    "AND daypart = ?5 AND customer_group_id = ?6 AND platform = ?7 AND unrated_net_minor = ?8";

const std::string& delete_tally_sql() {
  static const auto sql = fmt::format("DELETE {}", stored_tally_clauses);
  return sql;
}

/// Adds lines, of which the key's tally held none before, to its stored row: ?1 to ?8 are its key, and ?9 on
/// its counts in the order of `counts` and then its naming. The stored row keeps its naming only where its
/// newest line is the later, as `names_later` says. A row whose shares an older build left out keeps none, so
/// that the tallies are filled again. Made once: it runs at every close of an order.
const std::string& add_part_sql() {
  static const auto sql = fmt::format(
      R"sql(
    INSERT INTO item_tallies (business_date, brand, catalog_item_id, channel, daypart, customer_group_id,
                              platform, unrated_net_minor, lines, sold_lines, qty, qty_milli, gross_minor,
                              discount_minor, cost_minor, costed_net_minor, costed_lines, uncosted_lines,
                              order_discount_share_minor, newest_at, name, measure)
    VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21,
            ?22)
    ON CONFLICT DO UPDATE SET
      lines = lines + excluded.lines, sold_lines = sold_lines + excluded.sold_lines, qty = qty + excluded.qty,
      qty_milli = qty_milli + excluded.qty_milli, gross_minor = gross_minor + excluded.gross_minor,
      discount_minor = discount_minor + excluded.discount_minor,
      cost_minor = cost_minor + excluded.cost_minor,
      costed_net_minor = costed_net_minor + excluded.costed_net_minor,
      costed_lines = costed_lines + excluded.costed_lines,
      uncosted_lines = uncosted_lines + excluded.uncosted_lines,
      order_discount_share_minor = order_discount_share_minor + excluded.order_discount_share_minor,
      newest_at = IIF({0}, newest_at, excluded.newest_at), name = IIF({0}, name, excluded.name),
      measure = IIF({0}, measure, excluded.measure))sql",
      // An absent measure comes before every other, as in `names_later`.
      "newest_at > excluded.newest_at OR (newest_at = excluded.newest_at AND (name > excluded.name OR "
      "(name = excluded.name AND measure IS NOT NULL AND "
      "(excluded.measure IS NULL OR measure > excluded.measure))))");
  return sql;
}

void set_key(stored::ItemTally& tally, const ItemTallyKey& key) {
  std::tie(tally.business_date, tally.brand, tally.catalog_item_id, tally.channel, tally.daypart,
           tally.customer_group_id, tally.platform, tally.unrated_net_minor) = key;
}

db::Values key_values(const ItemTallyKey& key) {
  const auto& [date, brand, item, channel, daypart, group, platform, unrated] = key;
  return {date, brand, item, channel, daypart, group, platform, unrated};
}

/// The newest line of the key among the orders that the kept tallies hold, or nothing when none has a line of
/// it.
Result<std::optional<stored::ItemTally>> recount(db::Connection& db, const ItemTallyKey& key) {
  const auto& [date, brand, item, channel, daypart, group, platform, unrated] = key;
  const auto found = TRY(tallies_of_lines(db, lines_of_item_sql(), db::Values{date, brand, item}));
  const auto tally = found.find(key);
  if (tally == found.end()) return std::nullopt;
  return tally->second;
}

Result<> write_tally(db::Connection& db, const stored::ItemTally& tally) {
  return db.upsert(stored::item_tallies, tally);
}

}  // namespace

Result<ItemLine> ItemLine::of(db::Row& row, std::string_view source) {
  return ItemLine{.business_date = TRY(row.required<std::string_view>(0, source)),
                  .brand = TRY(row.required<std::string_view>(1, source)),
                  .catalog_item_id = TRY(row.required<std::string_view>(2, source)),
                  .name = TRY(row.required<std::string_view>(3, source)),
                  .measure = TRY(row.text(4)),
                  .created_at = TRY(row.required<std::string_view>(5, source)),
                  .channel = TRY(row.required<std::string_view>(6, source)),
                  .daypart = TRY(row.text(7)),
                  .customer_group_id = TRY(row.text(8)),
                  .platform = TRY(row.text(9)),
                  .qty = TRY(row.required<i64>(10, source)),
                  .qty_milli = TRY(row.required<i64>(11, source)),
                  .gross_minor = TRY(row.required<i64>(12, source)),
                  .discount_minor = TRY(row.required<i64>(13, source)),
                  .cost_stamped = TRY(row.required<i64>(14, source)) != 0,
                  .cost_minor = TRY(row.integer(15)),
                  .vat_bp = TRY(row.integer(16)),
                  .sold = TRY(row.required<i64>(17, source)) != 0,
                  .order_id = TRY(row.required<std::string_view>(18, source)),
                  .line_id = TRY(row.required<std::string_view>(19, source)),
                  .order_discount_minor = TRY(row.required<i64>(20, source))};
}

i64 ItemLine::without_vat(i64 amount_minor) const {
  return vat_bp ? mul_div_round(amount_minor, bp_per_whole, bp_per_whole + *vat_bp).value_or(0) : 0;
}

std::string item_line_columns_sql(std::string_view platform_sql, std::string_view discounts_sql,
                                  std::string_view vat_bp_sql, std::string_view order_discount_sql) {
  return fmt::format(R"sql(
    o.business_date, oi.brand, oi.catalog_item_id, oi.name, oi.measure, oi.created_at, o.channel, oi.daypart,
    o.customer_group_id, {} AS platform, oi.qty, COALESCE(oi.qty_milli, oi.qty * 1000) AS qty_milli,
    oi.line_total_minor AS gross_minor, {} AS discount_minor, oi.cost_stamped,
    IIF(oi.cost_stamped = 1, oi.cost_minor, NULL) AS cost_minor, {} AS vat_bp,
    o.status != 'voided' AND {} AS sold, o.id AS order_id, oi.id AS line_id,
    {} AS order_discount_minor)sql",
                     platform_sql, discounts_sql, vat_bp_sql, line_sold_sql, order_discount_sql);
}

ItemTallyKey key_of(const stored::ItemTally& tally) {
  return {tally.business_date,     tally.brand,    tally.catalog_item_id,  tally.channel, tally.daypart,
          tally.customer_group_id, tally.platform, tally.unrated_net_minor};
}

void add_line(ItemTallies& tallies, ItemTallyShares& shares, const ItemLine& line) {
  const i64 net_minor = line.net_minor();
  const bool costed = line.sold && line.cost_minor.has_value();
  // Its part without VAT cannot be known before the report: the venue's rate may change.
  const i64 unrated_net_minor = costed && !line.vat_bp ? net_minor : 0;
  const ItemTallyKey key{
      std::string(line.business_date),         std::string(line.brand),
      std::string(line.catalog_item_id),       std::string(line.channel),
      std::string(line.daypart.value_or("")),  std::string(line.customer_group_id.value_or("")),
      std::string(line.platform.value_or("")), unrated_net_minor};
  auto [found, added] = tallies.try_emplace(key);
  auto& tally = found->second;
  if (added) set_key(tally, key);
  const stored::ItemTally naming{
      .newest_at = std::string(line.created_at),
      .name = std::string(line.name),
      .measure = line.measure ? std::optional<std::string>(*line.measure) : std::nullopt};
  ++tally.lines;
  if (tally.lines == 1 || names_later(naming, tally)) take_naming(tally, naming);
  if (!line.sold) return;
  ++tally.sold_lines;
  tally.qty += line.qty;
  tally.qty_milli += line.qty_milli;
  tally.gross_minor += line.gross_minor;
  tally.discount_minor += line.discount_minor;
  shares.add(line.order_id, line.order_discount_minor, line.created_at, line.line_id, net_minor, &tally);
  if (costed) {
    tally.cost_minor += *line.cost_minor;
    tally.costed_net_minor += line.without_vat(net_minor);
    ++tally.costed_lines;
  } else if (line.cost_stamped) {
    ++tally.uncosted_lines;
  }
}

void add_shares(ItemTallyShares& shares) {
  shares.give_out(
      [](stored::ItemTally* tally, i64 share_minor) { tally->order_discount_share_minor += share_minor; });
}

Result<ItemTallies> order_item_tallies(db::Connection& db, std::string_view order_id) {
  return tallies_of_lines(db, lines_of_order_sql(), db::Values{order_id});
}

Result<ItemTallies> orders_item_tallies(db::Connection& db, std::string_view order_ids) {
  return tallies_of_lines(db, lines_of_orders_sql(), db::Values{order_ids});
}

std::vector<std::string> orders_named_by(const Event& event) {
  std::vector<std::string> orders;
  const auto add = [&](const json::Value& value) {
    if (const auto* id = value.string(); id && std::ranges::find(orders, *id) == orders.end())
      orders.push_back(*id);
  };
  if (event.order_id) add(*event.order_id);
  if (const auto* members = event.payload.object()) {
    // Those of a split, a line moved to another order, a platform's order taken in.
    for (const auto& [name, value] : *members) {
      if (name.ends_with("rderId")) add(value);
      if (name.ends_with("rderIds"))
        for (const auto& element : value.elements()) add(element);
    }
  }
  return orders;
}

Result<> change_item_tallies(db::Connection& db, const ItemTallies& before, const ItemTallies& after) {
  static const stored::ItemTally none{};
  std::vector<ItemTallyKey> keys;
  for (const auto& [key, tally] : before) keys.push_back(key);
  for (const auto& [key, tally] : after)
    if (!before.contains(key)) keys.push_back(key);
  for (const auto& key : keys) {
    const auto was = before.find(key);
    const auto is = after.find(key);
    const auto& old_part = was == before.end() ? none : was->second;
    const auto& new_part = is == after.end() ? none : is->second;
    if (same_counts(old_part, new_part) && same_naming(old_part, new_part)) continue;

    if (old_part.lines == 0 && new_part.lines > 0) {
      // Lines only added, as at an order's close: one statement, whatever the stored row holds.
      auto values = key_values(key);
      const auto& part = new_part;
      for (const auto count : counts) values.emplace_back(part.*count);
      values.emplace_back(part.newest_at);
      values.emplace_back(part.name);
      values.push_back(part.measure ? db::Value(*part.measure) : db::Value());
      TRY(db.run(add_part_sql(), values));
      continue;
    }
    const auto stored_tally = TRY(db.select_first<stored::ItemTally>(stored_tally_clauses, key_values(key)));
    auto tally = stored_tally.value_or(stored::ItemTally{});
    set_key(tally, key);
    add_difference(tally, new_part, old_part);
    if (tally.lines <= 0) {
      TRY(db.run(delete_tally_sql(), key_values(key)));
      continue;
    }
    const bool adds_lines = new_part.lines > 0;
    if (!stored_tally || (adds_lines && !names_later(*stored_tally, new_part))) {
      take_naming(tally, new_part);
    } else if (old_part.lines > 0 && same_naming(*stored_tally, old_part)) {
      // The line that named the item may be gone: the newest of those left names it.
      const auto left = TRY(recount(db, key));
      if (!left) {
        TRY(db.run(delete_tally_sql(), key_values(key)));
        continue;
      }
      take_naming(tally, *left);
    }
    TRY(write_tally(db, tally));
  }
  return {};
}

Result<> tally_items_of_dates(db::Connection& db, std::string_view from, std::string_view to) {
  const auto dates = TRY(tallies_of_lines(db, lines_of_dates_sql(), db::Values{from, to}));
  for (const auto& [key, tally] : dates) TRY(write_tally(db, tally));
  return {};
}

Result<> read_items_of_dates(db::Connection& db, std::string_view from, std::string_view to) {
  // Each row's columns are worked out as it is stepped to, whether or not they are read.
  return db.each_row(lines_of_dates_sql(), db::Values{from, to}, [](db::Row&) -> Result<> { return {}; });
}

}  // namespace tessaron::projection
