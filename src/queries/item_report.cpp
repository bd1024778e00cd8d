#include "queries/item_report.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

#include "base/money.h"
#include "config/tax.h"
#include "projection/item_tally.h"
#include "projection/order_tally.h"

namespace tessaron::queries {
namespace {

using projection::ItemLine;

/// What a column that is NULL where it has to hold a value is said to be of.
constexpr std::string_view lines_source = "item report";

/// A line that came back, how much of it, and whether it went back on the shelf.
struct ReturnedLine {
  ItemLine line;
  i64 returned_milli = 0;
  bool restock = false;

  /// From the columns of `ItemLine`, and then what came back and whether it was restocked.
  static Result<ReturnedLine> of(db::Row& row) {
    return ReturnedLine{.line = TRY(ItemLine::of(row, lines_source)),
                        .returned_milli = TRY(row.required<i64>(ItemLine::columns, lines_source)),
                        .restock = TRY(row.required<i64>(ItemLine::columns + 1, lines_source)) != 0};
  }

  i64 returned_part_of(i64 amount_minor) const {
    return mul_div_round(amount_minor, returned_milli, line.qty_milli).value_or(0);
  }
};

/// Of a line `oi` and its order `o`, given what stands for the order's platform, for the line's discounts and
/// for what was taken off the order as a whole. The venue's rate of VAT is ?3.
std::string line_columns_sql(std::string_view platform_sql, std::string_view discounts_sql,
                             std::string_view order_discount_sql) {
  return projection::item_line_columns_sql(platform_sql, discounts_sql, "COALESCE(oi.vat_bp, ?3)",
                                           order_discount_sql);
}

std::optional<std::string> owned(std::optional<std::string_view> text) {
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

/// Adds lines up as they come. Grouping a month of them in SQL would mean sorting them, twice.
class ItemTally {
 public:
  /// Takes every line of the range: one that was not sold still says what its item was called by then. A sold
  /// line of an order that had something taken off as a whole bears its share of it once `add_shares` is
  /// called.
  void add_line(const ItemLine& line) {
    auto& item = item_of(line.brand, line.catalog_item_id);
    item.name_by(line.created_at, line.name, line.measure);
    if (!line.sold) return;

    auto& row = item.row_for(context_of(line), line.brand, line.catalog_item_id, line.name, line.measure);
    shares_.add(line.order_id, line.order_discount_minor, line.created_at, line.line_id, line.net_minor(),
                RowPlace{&item, static_cast<std::size_t>(&row - item.rows.data())});
    row.qty += line.qty;
    row.qty_milli += line.qty_milli;
    row.gross_minor += line.gross_minor;
    row.discount_minor += line.discount_minor;
    row.net_minor = std::max<i64>(row.gross_minor - row.discount_minor, 0);
    if (line.cost_minor) {
      row.cost_minor += *line.cost_minor;
      row.costed_net_minor += line.without_vat(line.net_minor());
      ++row.costed_lines;
    } else if (line.cost_stamped) {
      ++row.uncosted_lines;
    }
  }

  /// Takes a row of the kept tallies, whose lines were of orders no longer open, its columns read where they
  /// lie in the order that `item_sales` selects them. A month holds tens of thousands of them: each finds its
  /// item once, and reads the name only where it names the item or starts a row.
  Result<> add_tallied(db::Row& tallied, std::optional<i64> venue_vat_bp) {
    constexpr std::string_view source = "item tally";
    const auto text = [&](int index) { return tallied.required<std::string_view>(index, source); };
    const auto none = [&](int index) -> Result<std::optional<std::string_view>> {
      const auto value = TRY(text(index));
      return value.empty() ? std::nullopt : std::optional(value);
    };
    const auto integer = [&](int index) { return tallied.required<i64>(index, source); };
    const auto brand = TRY(text(0));
    const auto catalog_item_id = TRY(text(1));
    auto& item = item_of(brand, catalog_item_id);
    std::optional<std::pair<std::string_view, std::optional<std::string_view>>> naming;
    const auto named = [&]() -> Result<std::pair<std::string_view, std::optional<std::string_view>>> {
      if (!naming) naming.emplace(TRY(text(2)), TRY(tallied.text(3)));
      return *naming;
    };
    const auto newest_at = TRY(text(4));
    if (item.names_later(newest_at)) {
      const auto [name, measure] = TRY(named());
      item.name_by(newest_at, name, measure);
    }
    if (TRY(integer(9)) == 0) return {};

    const Context context{TRY(text(5)), TRY(none(6)), TRY(none(7)), TRY(none(8))};
    auto* row = item.find(context);
    if (!row) {
      const auto [name, measure] = TRY(named());
      row = &item.add_row(context, brand, catalog_item_id, name, measure);
    }
    row->qty += TRY(integer(10));
    row->qty_milli += TRY(integer(11));
    row->gross_minor += TRY(integer(12));
    row->discount_minor += TRY(integer(13));
    row->net_minor = std::max<i64>(row->gross_minor - row->discount_minor, 0);
    row->cost_minor += TRY(integer(14));
    // Lines that had a cost but no rate of their own are kept apart by their net, each taken at the venue's.
    const auto unrated_net_minor = TRY(integer(15));
    const auto costed_lines = TRY(integer(17));
    const ItemLine rated{.vat_bp = venue_vat_bp};
    row->costed_net_minor +=
        unrated_net_minor == 0 ? TRY(integer(16)) : costed_lines * rated.without_vat(unrated_net_minor);
    row->costed_lines += costed_lines;
    row->uncosted_lines += TRY(integer(18));
    return {};
  }

  /// After the last line of every order that had something taken off as a whole.
  void add_shares() {
    shares_.give_out([](const RowPlace& place, i64 share_minor) {
      auto& row = place.item->rows[place.row];
      row.discount_minor += share_minor;
      row.net_minor = std::max<i64>(row.gross_minor - row.discount_minor, 0);
    });
  }

  void add_return(const ReturnedLine& returned) {
    const auto& line = returned.line;
    auto& row = item_of(line.brand, line.catalog_item_id)
                    .row_for(context_of(line), line.brand, line.catalog_item_id, line.name, line.measure);
    const auto net_minor = returned.returned_part_of(line.net_minor());
    row.returned_qty_milli += returned.returned_milli;
    row.returned_net_minor += net_minor;
    if (!line.cost_minor) return;
    row.returned_costed_net_minor += line.without_vat(net_minor);
    if (returned.restock) row.returned_cost_minor += returned.returned_part_of(*line.cost_minor);
  }

  std::vector<ReportItemRow> rows() && {
    using Key = std::pair<std::string_view, std::string_view>;
    std::vector<std::pair<Key, Item*>> by_brand_and_id;
    by_brand_and_id.reserve(items_.size());
    for (auto& item : items_) by_brand_and_id.emplace_back(Key{item.brand, item.catalog_item_id}, &item);
    std::ranges::sort(by_brand_and_id, {}, &std::pair<Key, Item*>::first);
    // Sorted where they lie, and moved once into their places.
    std::vector<ReportItemRow*> kept;
    kept.reserve(items_.size());
    for (auto [key, item_pointer] : by_brand_and_id) {
      auto& item = *item_pointer;
      // By their context too, so that rows of the same takings come in one order however their lines came.
      std::ranges::sort(item.rows, {}, [](const ReportItemRow& row) {
        return std::tie(row.channel, row.daypart, row.customer_group_id, row.platform);
      });
      for (auto& row : item.rows) {
        if (row.qty != 0) std::tie(row.name, row.measure) = std::tie(item.newest.name, item.newest.measure);
        if (row.qty != 0 || row.returned_qty_milli != 0) kept.push_back(&row);
      }
    }
    std::ranges::stable_sort(kept, {},
                             [](const auto* row) { return std::pair(row->qty == 0, -row->gross_minor); });
    std::vector<ReportItemRow> rows;
    rows.reserve(kept.size());
    for (auto* row : kept) rows.push_back(std::move(*row));
    return rows;
  }

 private:
  /// What keeps an item's rows apart: where, when and to whom it sold.
  struct Context {
    std::string_view channel;
    std::optional<std::string_view> daypart;
    std::optional<std::string_view> customer_group_id;
    std::optional<std::string_view> platform;
  };

  static Context context_of(const ItemLine& line) {
    return {line.channel, line.daypart, line.customer_group_id, line.platform};
  }

  struct Naming {
    std::string created_at;
    std::string name;
    std::optional<std::string> measure;
  };

  struct Item {
    std::string brand;
    std::string catalog_item_id;
    Naming newest;
    std::vector<ReportItemRow> rows;

    /// The newest line names its item, and of two at once the later to come.
    bool names_later(std::string_view created_at) const { return created_at >= newest.created_at; }

    void name_by(std::string_view created_at, std::string_view name,
                 std::optional<std::string_view> measure) {
      if (!names_later(created_at)) return;
      // Member by member, so that each keeps the room it has.
      newest.created_at = created_at;
      newest.name = name;
      if (measure)
        newest.measure = *measure;
      else
        newest.measure.reset();
    }

    ReportItemRow* find(const Context& context) {
      const auto found = std::ranges::find_if(rows, [&](const ReportItemRow& row) {
        return row.channel == context.channel && row.daypart == context.daypart &&
               row.customer_group_id == context.customer_group_id && row.platform == context.platform;
      });
      return found == rows.end() ? nullptr : &*found;
    }

    /// A row of its own for the context, named by the line that starts it.
    ReportItemRow& add_row(const Context& context, std::string_view brand, std::string_view catalog_item_id,
                           std::string_view name, std::optional<std::string_view> measure) {
      return rows.emplace_back(ReportItemRow{.brand = std::string(brand),
                                             .catalog_item_id = std::string(catalog_item_id),
                                             .name = std::string(name),
                                             .channel = std::string(context.channel),
                                             .daypart = owned(context.daypart),
                                             .customer_group_id = owned(context.customer_group_id),
                                             .platform = owned(context.platform),
                                             .measure = owned(measure)});
    }

    ReportItemRow& row_for(const Context& context, std::string_view brand, std::string_view catalog_item_id,
                           std::string_view name, std::optional<std::string_view> measure) {
      if (auto* found = find(context)) return *found;
      return add_row(context, brand, catalog_item_id, name, measure);
    }
  };

  /// Items by brand and id, in one array of their hashes and places, half empty at most: each of a month's
  /// rows looks its item up, and a look-up that touches little memory but the item's own is the quickest.
  class Index {
   public:
    Item* find(std::string_view brand, std::string_view catalog_item_id, std::size_t hash) const {
      if (slots_.empty()) return nullptr;
      for (auto at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
        const auto& slot = slots_[at];
        if (!slot.item) return nullptr;
        if (slot.hash == hash && slot.item->brand == brand && slot.item->catalog_item_id == catalog_item_id)
          return slot.item;
      }
    }

    void add(Item* item, std::size_t hash) {
      if (2 * (size_ + 1) > slots_.size()) {
        auto slots = std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(1024, 2 * slots_.size())));
        for (const auto& slot : slots)
          if (slot.item) place(slot);
      }
      place({hash, item});
      ++size_;
    }

   private:
    struct Slot {
      std::size_t hash = 0;
      Item* item = nullptr;
    };

    void place(const Slot& slot) {
      auto at = slot.hash & (slots_.size() - 1);
      while (slots_[at].item) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }

    std::vector<Slot> slots_;  ///< As many as a power of two.
    std::size_t size_ = 0;
  };

  Item& item_of(std::string_view brand, std::string_view catalog_item_id) {
    const std::hash<std::string_view> hash_of;
    const auto hash = hash_of(brand) * 31 + hash_of(catalog_item_id);
    if (auto* found = index_.find(brand, catalog_item_id, hash)) return *found;
    auto& item = items_.emplace_back(
        Item{.brand = std::string(brand), .catalog_item_id = std::string(catalog_item_id)});
    index_.add(&item, hash);
    return item;
  }

  /// A row of an item, by its place among the item's rows, which may move as rows are added.
  struct RowPlace {
    Item* item = nullptr;
    std::size_t row = 0;
  };

  // The items stay where they are as others are added.
  std::deque<Item> items_;
  Index index_;
  projection::OrderDiscountShares<RowPlace> shares_;
};

/// The lines of the range's orders that `orders` picks, then the range's returns.
Result<std::vector<ReportItemRow>> item_sales(db::Connection& db, DateRange range, bool tallied) {
  // A month holds tens of thousands of lines and a few hundred platform orders and discounts: each order's
  // platform is found once for the range, rather than by a search for every line, and a line's discounts are
  // looked for only in the orders that have some.
  // Beside MIN, SQLite takes the platform from the row of the first arrival, as `order_platform_sql` does.
  // What was taken off each order as a whole is worked out once for the order, not for each of its lines.
  static const auto lines_sql = [](std::string_view orders) {
    return fmt::format(
        R"sql(
    WITH platforms AS MATERIALIZED (
      SELECT e.local_order_id AS order_id, e.platform, MIN(e.received_at) AS first_received_at
        FROM orders o CROSS JOIN external_orders e ON e.local_order_id = o.id
       WHERE o.business_date BETWEEN ?1 AND ?2 {0}
       GROUP BY e.local_order_id),
    whole AS MATERIALIZED (
      SELECT o.id, {3} AS discount_minor FROM orders o WHERE o.business_date BETWEEN ?1 AND ?2 {0}),
    {1}
    SELECT {2}
      FROM whole w CROSS JOIN orders o ON o.id = w.id LEFT JOIN platforms p ON p.order_id = o.id
      LEFT JOIN discounted x ON x.order_id = o.id CROSS JOIN order_items oi ON oi.order_id = o.id)sql",
        orders, discounted_orders_sql,
        line_columns_sql("p.platform", fmt::format("IIF(x.order_id IS NULL, 0, {})", line_discounts_sql),
                         "w.discount_minor"),
        projection::order_discount_sql());
  };
  static const auto every_line_sql = lines_sql("");
  static const auto open_lines_sql = lines_sql(fmt::format("AND {}", projection::unfolded_orders_of_o_sql));
  static const auto closed_lines_sql = lines_sql(fmt::format("AND {}", projection::folded_orders_of_o_sql));
  // Returns are few, and their lines may be of any date.
  static const auto returns_sql = fmt::format(R"sql(
    SELECT {}, rl.qty_milli AS returned_milli, rl.restock
      FROM returns r CROSS JOIN return_lines rl ON rl.return_id = r.id
      JOIN order_items oi ON oi.id = rl.order_item_id JOIN orders o ON o.id = oi.order_id
     WHERE r.business_date BETWEEN ?1 AND ?2 AND oi.source IS NOT 'share')sql",
                                              line_columns_sql(order_platform_sql, line_discounts_sql, "0"));
  const auto venue_vat_bp = TRY(config::venue_tax_rates(db, std::nullopt, false));
  const db::Values parameters{range.from, range.to, venue_vat_bp};

  ItemTally tally;
  const auto add_lines = [&](std::string_view sql, const db::Values& of) {
    return db.each_row(sql, of, [&](db::Row& row) -> Result<> {
      tally.add_line(TRY(ItemLine::of(row, lines_source)));
      return {};
    });
  };
  if (tallied) {
    // The dates that the tallies do not hold yet are read from their orders' lines.
    const auto filled_from =
        TRY(db.one<std::string>(fmt::format("SELECT {}", projection::filled_from_sql())));
    static const auto tallied_sql = fmt::format(R"sql(
        SELECT brand, catalog_item_id, name, measure, newest_at, channel, daypart, customer_group_id, platform,
               sold_lines, qty, qty_milli, gross_minor,
               discount_minor + COALESCE(order_discount_share_minor, 0) AS discount_minor, cost_minor,
               unrated_net_minor,
               costed_net_minor, costed_lines, uncosted_lines
          FROM item_tallies WHERE business_date BETWEEN MAX(?1, {}) AND ?2)sql",
                                                projection::filled_from_sql());
    TRY(db.each_row(tallied_sql, db::Values{range.from, range.to},
                    [&](db::Row& row) -> Result<> { return tally.add_tallied(row, venue_vat_bp); }));
    if (range.from < std::string_view(filled_from))
      TRY(add_lines(closed_lines_sql,
                    db::Values{range.from, std::min(range.to, std::string_view(filled_from)), venue_vat_bp}));
  }
  TRY(add_lines(tallied ? open_lines_sql : every_line_sql, parameters));
  tally.add_shares();
  TRY(db.each_row(returns_sql, parameters, [&](db::Row& row) -> Result<> {
    tally.add_return(TRY(ReturnedLine::of(row)));
    return {};
  }));
  return std::move(tally).rows();
}

}  // namespace

Result<std::vector<ReportItemRow>> item_sales_report(db::Connection& db, DateRange range) {
  return item_sales(db, range, true);
}

Result<std::vector<ReportItemRow>> item_sales_report_from_lines(db::Connection& db, DateRange range) {
  return item_sales(db, range, false);
}

namespace {

/// A business date, a channel and a daypart, as the history of an item has a row for each.
using DayKey = std::tuple<std::string, std::string, std::optional<std::string>>;

/// What the item ?3 ?4 bore, on each date, channel and daypart, of what was taken off its orders of the dates
/// ?1 to ?2 as a whole: each of its lines the share that the order's sold lines spread it by.
Result<std::map<DayKey, i64>> order_discount_shares_of_item(db::Connection& db, DateRange range,
                                                            std::string_view brand,
                                                            std::string_view catalog_item_id) {
  // A month has few orders with something taken off as a whole, and only those are looked into for the item.
  static const auto sql = fmt::format(R"sql(
    WITH whole AS MATERIALIZED (
      SELECT * FROM (
        SELECT o.id, o.business_date, o.channel, {0} AS discount_minor
          FROM orders o
         WHERE o.business_date BETWEEN ?1 AND ?2 AND o.status != 'voided')
       WHERE discount_minor != 0)
    SELECT w.business_date, w.channel, oi.daypart, w.id, w.discount_minor, oi.created_at, oi.id,
           oi.line_total_minor - {2}, oi.brand = ?3 AND oi.catalog_item_id = ?4
      FROM whole w CROSS JOIN order_items oi ON oi.order_id = w.id
     WHERE {1} AND EXISTS (SELECT 1 FROM order_items sold
                            WHERE sold.order_id = w.id AND sold.brand = ?3 AND sold.catalog_item_id = ?4))sql",
                                      projection::order_discount_sql(), line_sold_sql, line_discounts_sql);
  constexpr std::string_view source = "item history";
  // The order's other lines bear the rest, and have no place.
  projection::OrderDiscountShares<std::optional<DayKey>> shares;
  TRY(db.each_row(
      sql, db::Values{range.from, range.to, brand, catalog_item_id}, [&](db::Row& row) -> Result<> {
        std::optional<DayKey> place;
        if (TRY(row.required<i64>(8, source)) != 0) {
          const auto daypart = TRY(row.text(2));
          place.emplace(TRY(row.required<std::string_view>(0, source)),
                        TRY(row.required<std::string_view>(1, source)), owned(daypart));
        }
        shares.add(TRY(row.required<std::string_view>(3, source)), TRY(row.required<i64>(4, source)),
                   TRY(row.required<std::string_view>(5, source)),
                   TRY(row.required<std::string_view>(6, source)), TRY(row.required<i64>(7, source)),
                   std::move(place));
        return {};
      }));
  std::map<DayKey, i64> by_day;
  shares.give_out([&](const std::optional<DayKey>& place, i64 share_minor) {
    if (place) by_day[*place] += share_minor;
  });
  return by_day;
}

}  // namespace

Result<std::vector<ReportItemDayRow>> item_history_report(db::Connection& db, DateRange range,
                                                          std::string_view brand,
                                                          std::string_view catalog_item_id) {
  static const auto sql = fmt::format(R"sql(
    SELECT o.business_date, o.channel, oi.daypart, SUM(oi.qty) AS qty,
           SUM(COALESCE(oi.qty_milli, oi.qty * 1000)) AS qty_milli, MAX(oi.measure) AS measure,
           SUM(oi.line_total_minor) AS gross_minor, SUM({}) AS discount_minor
      FROM {} AND oi.brand = ?3 AND oi.catalog_item_id = ?4
     GROUP BY 1, 2, 3 HAVING SUM(oi.qty) != 0
     ORDER BY 1, 2, 3)sql",
                                      line_discounts_sql, sold_lines_sql());
  auto rows = TRY(db.all<ReportItemDayRow>(sql, range.from, range.to, brand, catalog_item_id));
  const auto shares = TRY(order_discount_shares_of_item(db, range, brand, catalog_item_id));
  if (shares.empty()) return rows;
  for (auto& row : rows) {
    if (const auto found = shares.find(DayKey(row.business_date, row.channel, row.daypart));
        found != shares.end())
      row.discount_minor += found->second;
  }
  return rows;
}

}  // namespace tessaron::queries
