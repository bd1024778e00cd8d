/*
 * Reports on the offers of delivery platforms and on the local orders they became.
 * `platform_orders_report` is the base of the offer reports: it reads offers over a wide span of
 * arrival times, builds and dates a row for each, drops those outside the range and adds VAT bands
 * to the sales. The reports by hour and by ending sum those rows in memory. The count of refused
 * and cancelled offers reads its own, smaller rows but dates them by the same business date rule.
 * The two item reports do their work in SQL, on the business dates of the local orders.
 */
#include "queries/platform_report.h"

#include <algorithm>

#include "base/money.h"
#include "base/text.h"
#include "db/fill.h"
#include "json/json.h"
#include "projection/order_tally.h"
#include "projection/order_totals.h"
#include "queries/business_date.h"
#include "queries/external_order.h"
#include "queries/service_report.h"

namespace tessaron::queries {
namespace {

/// How far a business date can reach beyond its day in UTC, in any zone.
constexpr int days_before = 1;
// This is counted from the date's own midnight to an exclusive bound, so the whole next UTC day is
// read too: for the 10th, arrivals from the start of the 9th until just before the start of the
// 12th.
constexpr int days_after = 2;

/// A pre-order arrives up to a week before the date that it is booked on.
constexpr int days_before_for_pre_orders = days_before + 7;

/// A table of each item's `name` and `measure` on its newest line of the range, whatever became of that line.
/// Beside MAX, SQLite takes the other columns from the row that holds the maximum.
constexpr std::string_view latest_names_sql = R"sql((
    SELECT oi.brand, oi.catalog_item_id, oi.name, oi.measure, MAX(oi.created_at)
      FROM orders o CROSS JOIN order_items oi ON oi.order_id = o.id
     WHERE o.business_date BETWEEN ?1 AND ?2
     GROUP BY oi.catalog_item_id, oi.brand))sql";

/// Midnight UTC so many days from a date, as arrivals are stamped.
std::string midnight(std::string_view date, int days) {
  const auto stamp = fmt::format("{}T00:00:00.000Z", date);
  // If the stamp cannot be shifted, the unshifted one serves as the bound.
  return shift_timestamp_days(stamp, days).value_or(stamp);
}

/// What a local order that an offer became counts for, where it is a sale.
const char* revenue_sql() {
  // The CASE has no ELSE, so an order that does not count yields NULL, which `row_of` takes to
  // mean no sale. The string is static because the returned pointer must outlive the call.
  static const auto sql =
      fmt::format("CASE WHEN {} THEN {} END", order_counts_sql, projection::order_total_sql());
  return sql.c_str();
}

/// An offer `e` with its local order `o`, if it has one.
struct Offer {
  // Both tables have a `status`, so the fields name their table, and a query that reads this type
  // must use the aliases `e` and `o`.
  RECORD(Offer);
  FIELD(std::string, platform, column("e.platform"));
  FIELD(std::optional<std::string>, bridge_venue_id, column("e.bridge_venue_id"));
  FIELD(std::string, received_at, column("e.received_at"));
  FIELD(bool, scheduled, computed("e.scheduled_for IS NOT NULL"));
  FIELD(ExternalOrderStatus, status, column("e.status"));
  FIELD(std::optional<std::string>, end_reason, column("e.end_reason"));
  FIELD(std::optional<std::string>, last_synced_state, column("e.last_synced_state"));
  FIELD(std::optional<std::string>, local_order_id, column("e.local_order_id"));
  FIELD(std::optional<std::string>, accepted_at, column("e.accepted_at"));
  FIELD(std::optional<i64>, prep_time_minutes, column("e.prep_time_minutes"));
  FIELD(std::optional<std::string>, state_history, column("e.state_history"));
  FIELD(std::optional<std::string>, business_date, column("o.business_date"), "That of its local order.");
  FIELD(std::optional<i64>, revenue_minor, computed(revenue_sql()), "Only of a sale.");
  FIELD(std::string, payload, column("e.payload"));
  FIELD(std::optional<i64>, picked_delta_minor, column("e.picked_delta_minor"));
};

/// An offer that was refused or cancelled.
struct OfferEnding {
  RECORD(OfferEnding);
  FIELD(std::string, platform);
  FIELD(std::string, brand, computed("COALESCE(brand, '')"));
  FIELD(std::optional<std::string>, bridge_venue_id);
  FIELD(bool, rejected, computed("status = 'rejected'"));
  FIELD(std::string, received_at);
};

/// Those that can belong to the range. The ones without a local order have yet to be dated.
Result<std::vector<Offer>> offers_around(db::Connection& db, DateRange range) {
  // The span is wider than the range on purpose: for a range from the 20th, arrivals from the 12th
  // on are read, to catch pre-orders. A local order dated outside the range is dropped here; an
  // offer without one passes, and `platform_orders_report` tests its date.
  return db.select<Offer>(R"sql(
      FROM external_orders e LEFT JOIN orders o ON o.id = e.local_order_id
     WHERE e.received_at >= ?3 AND e.received_at < ?4 AND (o.id IS NULL OR o.business_date BETWEEN ?1 AND ?2)
     ORDER BY e.received_at)sql",
                          range.from, range.to, midnight(range.from, -days_before_for_pre_orders),
                          midnight(range.to, days_after));
}

Result<std::vector<PlatformVatBand>> vat_bands(db::Connection& db, std::string_view order_id) {
  // The alias `oi` is there for `line_sold_sql`. Only line totals are summed, and the bands come
  // in rising order of rate.
  static const auto sql = fmt::format(R"sql(
    SELECT vat_bp, SUM(line_total_minor) AS gross_minor FROM order_items oi
     WHERE order_id = ?1 AND {} GROUP BY vat_bp ORDER BY vat_bp)sql",
                                      line_sold_sql);
  return db.all<PlatformVatBand>(sql, order_id);
}

// Overwrites defaults that `row_of` has set, so it must run after them. A payload that does not
// parse leaves the row as it was.
void add_what_the_platform_said(PlatformOrderRow& row, const Offer& offer) {
  const auto order = json::from_text<ExternalOrderReceivePayload>(offer.payload);
  if (!order) return;

  row.order_type = order->order_type;
  row.promotions = promotion_state_of(*order);
  if (const auto currency = non_blank(order->currency)) row.currency = to_upper(*currency);
  // A total of 2000 with a picked delta of -300 becomes 1700. A total that was not sent is left
  // unset, and the hourly sums then use the revenue instead.
  if (order->items_total_minor) {
    row.items_total_minor = checked_add(*order->items_total_minor, offer.picked_delta_minor.value_or(0));
  }
  for (const auto& item : order->items) {
    // An empty optional compares less than any number, so an item without an original price fails
    // this test and is not dereferenced below.
    if (item.unit_price_original_minor > item.unit_price_minor) {
      row.markdowns.push_back({item.qty, item.unit_price_minor, *item.unit_price_original_minor});
    }
  }
}

PlatformOrderRow row_of(const Offer& offer, Instant arrived, const BusinessDateRule& rule) {
  const auto accepted = instant_of(offer.accepted_at);
  const auto ready = ready_time_from_state_history(offer.state_history.value_or("[]"));
  // The platform, the listing, the states, the local order and the promised minutes are the offer's.
  auto row = db::fill<PlatformOrderRow>(offer);
  // The local order's date wins, so a pre-order counts on the day it is booked for. The hour is
  // still that of the arrival.
  row.business_date = offer.business_date.value_or(business_date_at(rule, arrived));
  row.hour = local_hour_of(rule.zone, arrived);
  // Whether revenue is present decides, not its amount: a sale that came to 0 is still a sale.
  row.is_sale = offer.revenue_minor.has_value();
  row.revenue_minor = offer.revenue_minor.value_or(0);
  // The waits follow on from each other: from arrival to acceptance, then from acceptance to
  // ready.
  row.accept_seconds = seconds_between(arrived, accepted);
  row.ready_seconds = seconds_between(accepted, ready);
  row.order_type = OrderKind::Delivery;
  add_what_the_platform_said(row, offer);
  return row;
}

}  // namespace

Result<std::vector<ExternalOfferCountRow>> external_offer_counts(db::Connection& db,
                                                                 std::string_view business_date) {
  const auto rule = TRY(business_date_rule(db));
  // The arrival bounds take in neighbouring days, and the loop below picks out the exact date.
  // INDEXED BY makes SQLite refuse the statement if that index cannot be used, so the index and
  // this query have to change together.
  const auto endings =
      TRY(db.select<OfferEnding>(R"sql(
      FROM external_orders INDEXED BY idx_external_orders_received
     WHERE received_at >= ?1 AND received_at < ?2 AND status IN ('rejected', 'cancelled')
     ORDER BY received_at)sql",
                                 midnight(business_date, -days_before), midnight(business_date, days_after)));

  // The three fields have the same names in both types, so one lambda gives the key of an ending
  // and of a row.
  const auto key_of = [](const auto& row) { return std::tie(row.platform, row.brand, row.bridge_venue_id); };
  std::vector<ExternalOfferCountRow> rows;
  for (const auto& ending : endings) {
    const auto arrived = parse_timestamp(ending.received_at);
    if (!arrived || business_date_at(rule, *arrived) != business_date) continue;
    auto row = std::ranges::find(rows, key_of(ending), key_of);
    // Inserting may move the vector's storage, so the iterator is replaced by the one that
    // `insert` returns.
    if (row == rows.end()) row = rows.insert(row, {ending.platform, ending.brand, ending.bridge_venue_id});
    ++(ending.rejected ? row->rejected : row->cancelled);
  }
  return rows;
}

// `sold` sums the quantities and drops items whose quantity nets to zero; it is used twice, hence
// MATERIALIZED. `named` collects candidate names from the tallies, from the orders not yet folded,
// and from folded orders up to the date where the tallies begin. That date falls in both the first
// and the last part, which does no harm because names are picked by MAX and not summed. MAX and
// MIN with two arguments are SQLite's scalar functions, here clipping the range.
Result<std::vector<PlatformItemRow>> platform_items_report(db::Connection& db, DateRange range) {
  // Each item is named by its newest line of the range: of the orders that are no longer open as their item
  // tallies have it, of the open ones as they stand.
  static const auto sql = fmt::format(R"sql(
    WITH sold AS MATERIALIZED (
      SELECT platform, brand, catalog_item_id, SUM(qty) AS qty, SUM(qty_milli) AS qty_milli,
             SUM(gross_minor) AS gross_minor
        FROM {0} GROUP BY 1, 2, 3 HAVING SUM(qty) != 0
    ), named AS (
      SELECT t.brand, t.catalog_item_id, t.name, t.measure, t.newest_at AS created_at FROM item_tallies t
       WHERE t.business_date BETWEEN MAX(?1, {1}) AND ?2
         AND (t.brand, t.catalog_item_id) IN (SELECT brand, catalog_item_id FROM sold)
      UNION ALL
      SELECT oi.brand, oi.catalog_item_id, oi.name, oi.measure, oi.created_at
        FROM orders o CROSS JOIN order_items oi ON oi.order_id = o.id
       WHERE o.business_date BETWEEN ?1 AND ?2 AND {2}
      UNION ALL
      SELECT oi.brand, oi.catalog_item_id, oi.name, oi.measure, oi.created_at
        FROM orders o CROSS JOIN order_items oi ON oi.order_id = o.id
       WHERE o.business_date BETWEEN ?1 AND MIN(?2, {1}) AND {3}
    ), latest AS (
      SELECT brand, catalog_item_id, name, measure, MAX(created_at) FROM named GROUP BY catalog_item_id, brand)
    SELECT sold.*, name, measure FROM sold JOIN latest USING (catalog_item_id, brand)
     ORDER BY gross_minor DESC, platform, brand, catalog_item_id)sql",
                                      projection::tallied_rows_sql(projection::platform_item_tally()),
                                      projection::filled_from_sql(), projection::unfolded_orders_of_o_sql,
                                      projection::folded_orders_of_o_sql);
  return db.all<PlatformItemRow>(sql, range.from, range.to);
}

Result<std::vector<PlatformItemRow>> platform_items_report_from_lines(db::Connection& db, DateRange range) {
  // A line without `qty_milli` counts as whole units, so a `qty` of 2 adds 2000. SQLite keeps the
  // table order of a CROSS JOIN, so the orders of the range are read first. The sort is the same
  // as in the tallied report, so the two results can be compared row by row.
  static const auto sql = fmt::format(R"sql(
    WITH sold AS (
      SELECT e.platform, oi.brand, oi.catalog_item_id, SUM(oi.qty) AS qty,
             SUM(COALESCE(oi.qty_milli, oi.qty * 1000)) AS qty_milli, SUM(oi.line_total_minor) AS gross_minor
        FROM orders o CROSS JOIN external_orders e ON e.local_order_id = o.id
       CROSS JOIN order_items oi ON oi.order_id = o.id
       WHERE o.business_date BETWEEN ?1 AND ?2 AND o.status != 'voided' AND {}
       GROUP BY 1, 2, 3 HAVING SUM(oi.qty) != 0)
    SELECT sold.*, name, measure FROM sold JOIN {} USING (catalog_item_id, brand)
     ORDER BY gross_minor DESC, platform, brand, catalog_item_id)sql",
                                      line_sold_sql, latest_names_sql);
  return db.all<PlatformItemRow>(sql, range.from, range.to);
}

Result<std::vector<PlatformOrderRow>> platform_orders_report(db::Connection& db, DateRange range) {
  const auto rule = TRY(business_date_rule(db));
  const auto offers = TRY(offers_around(db, range));

  std::vector<PlatformOrderRow> rows;
  for (const auto& offer : offers) {
    const auto arrived = parse_timestamp(offer.received_at);
    // An offer whose arrival cannot be read has no hour, so it is left out.
    if (!arrived) continue;
    auto row = row_of(offer, *arrived, rule);
    // Both ends of the range are inclusive.
    if (row.business_date < range.from || row.business_date > range.to) continue;
    // Revenue is worked out on the joined local order, which is why a sale's order id is read
    // without a test. Coming after the date check, this query runs only for sales that are kept.
    if (row.is_sale) row.vat_bands = TRY(vat_bands(db, *row.local_order_id));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tessaron::queries

namespace tessaron::queries {
namespace {

/// The platforms' figures come from outside: a sum that would overflow stays at the edge.
void add_to(i64& sum, i64 amount) {
  // The builtin stores a wrapped sum when it overflows, and this replaces it. The sign of the
  // amount tells which edge was passed: INT64_MAX - 5 plus 10 stays at INT64_MAX.
  if (__builtin_add_overflow(sum, amount, &sum)) sum = amount < 0 ? INT64_MIN : INT64_MAX;
}

// Three units cut from 900 to 700 give 3 * 200 = 600. A line that overflows counts as INT64_MAX,
// and `add_to` then holds the total there.
i64 markdown_of(const PlatformOrderRow& offer) {
  i64 total = 0;
  for (const auto& line : offer.markdowns) {
    i64 each = 0;
    i64 line_total = 0;
    if (__builtin_sub_overflow(line.unit_price_original_minor, line.unit_price_minor, &each) ||
        __builtin_mul_overflow(line.qty, each, &line_total)) {
      line_total = INT64_MAX;
    }
    add_to(total, line_total);
  }
  return total;
}

void count_sale(PlatformSlotRow& slot, const PlatformOrderRow& offer) {
  ++slot.sales;
  add_to(slot.revenue_minor, offer.revenue_minor);
  add_to(slot.basket_minor, offer.items_total_minor.value_or(offer.revenue_minor));
  add_to(slot.markdown_minor, markdown_of(offer));
  // The cases follow the order of the variant's alternatives: not reported, unknown, and a list of
  // campaigns. An empty list adds to none of the three counters, so such a sale shows up only in
  // `sales`.
  switch (offer.promotions.index()) {
    case 0: ++slot.campaign_not_reported_sales; return;
    case 1: ++slot.campaign_unknown_sales; return;
    default: {
      const auto& campaigns = std::get<2>(offer.promotions);
      if (campaigns.empty()) return;
      ++slot.campaign_sales;
      for (const auto& campaign : campaigns) {
        add_to(slot.campaign_discount_minor, campaign.discount_minor.value_or(0));
        add_to(slot.venue_campaign_minor, campaign.venue_sponsored_minor.value_or(0));
      }
    }
  }
}

}  // namespace

Result<std::vector<PlatformSlotRow>> platform_hours_report(db::Connection& db, DateRange range) {
  using Key = std::tuple<std::string, std::optional<std::string>, std::string, i64>;
  std::vector<PlatformSlotRow> slots;
  // Maps each key to a position in `slots`, not to a pointer, because the vector moves as it
  // grows.
  std::map<Key, std::size_t> index;
  for (const auto& offer : TRY(platform_orders_report(db, range))) {
    Key key{offer.platform, offer.bridge_venue_id, offer.business_date, offer.hour};
    // The size before the push is the position that a new slot will take.
    auto [at, is_new] = index.try_emplace(std::move(key), slots.size());
    if (is_new) {
      slots.push_back({.platform = offer.platform,
                       .bridge_venue_id = offer.bridge_venue_id,
                       .business_date = offer.business_date,
                       .hour = offer.hour});
    }
    // Taken only after the push, which could have invalidated an earlier reference.
    auto& slot = slots[at->second];
    ++slot.offers;
    if (offer.is_sale) count_sale(slot, offer);
  }
  // The sort is stable, so listings that tie on date, hour and platform stay in the order of their
  // first offers.
  std::ranges::stable_sort(slots, {}, [](const PlatformSlotRow& slot) {
    return std::tie(slot.business_date, slot.hour, slot.platform);
  });
  return slots;
}

Result<std::vector<PlatformEndingRow>> platform_endings_report(db::Connection& db, DateRange range) {
  std::vector<PlatformEndingRow> endings;
  for (const auto& offer : TRY(platform_orders_report(db, range))) {
    const PlatformEndingRow key{.platform = offer.platform,
                                .status = offer.status,
                                .end_reason = offer.end_reason,
                                .last_synced_state = offer.last_synced_state,
                                .had_local_order = offer.local_order_id.has_value(),
                                .is_sale = offer.is_sale};
    // The comparison covers the six fields that describe an ending and leaves out `offers`, which
    // is the count being built.
    const auto same = std::ranges::find_if(endings, [&](const PlatformEndingRow& ending) {
      return std::tie(ending.platform, ending.status, ending.end_reason, ending.last_synced_state,
                      ending.had_local_order,
                      ending.is_sale) == std::tie(key.platform, key.status, key.end_reason,
                                                  key.last_synced_state, key.had_local_order, key.is_sale);
    });
    if (same != endings.end()) {
      ++same->offers;
    } else {
      endings.push_back(key);
      endings.back().offers = 1;
    }
  }
  // Endings with equal counts on one platform keep the order in which they first came up.
  std::ranges::stable_sort(endings, [](const PlatformEndingRow& a, const PlatformEndingRow& b) {
    return a.platform != b.platform ? a.platform < b.platform : a.offers > b.offers;
  });
  return endings;
}

}  // namespace tessaron::queries
