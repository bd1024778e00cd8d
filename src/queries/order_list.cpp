#include "queries/order_list.h"

#include "base/text.h"
#include "db/conditions.h"
#include "projection/order_totals.h"
#include "queries/order_columns.h"

namespace tessaron::queries {
namespace {

/// A tender that the venue's fiscal rules give a receipt number: every one keyed in by hand, and on a fiscal
/// device only what the device rings. The Daisy rings cash alone; the card terminal fiscalises the cards, so
/// a card tender carries the path without ever getting a number from it.
constexpr std::string_view owes_fiscal_number =
    "(fiscal_path = 'manual' OR fiscal_path = 'daisy' AND method = 'cash')";

/// The statement that reads an `OrderListRow` from each order `o` that `tail` selects.
std::string order_list_select(std::string_view tail) {
  return fmt::format(R"sql(
    SELECT {0}, eo.bridge_venue_id, {1} AS total_minor, {2} AS paid_minor,
           (SELECT COUNT(*) FROM order_items
             WHERE order_id = o.id AND status NOT IN ('voided', 'comped')) AS item_count,
           (SELECT COALESCE(SUM(line_total_minor), 0) FROM order_items
             WHERE order_id = o.id AND status = 'comped') AS comp_minor,
           (SELECT COALESCE(SUM(r.amount_minor), 0) FROM tenders t JOIN refunds r ON r.original_tender_id = t.id
             WHERE t.order_id = o.id) AS refunded_minor,
           (SELECT COUNT(*) FROM tenders WHERE order_id = o.id AND {3}) AS fiscal_expected,
           (SELECT COUNT(*) FROM tenders
             WHERE order_id = o.id AND {3} AND COALESCE(TRIM(fiscal_receipt_ref), '') = '') AS fiscal_missing
      FROM orders o LEFT JOIN external_orders eo ON eo.id = o.external_ref
    {4})sql",
                     order_head_columns, projection::order_total_sql(), projection::order_paid_sql(),
                     owes_fiscal_number, tail);
}

std::string glob_for_character(const std::string& character) {
  if (character == "%") return "*";
  if (character == "_") return "?";
  if (character == "*" || character == "?" || character == "[") return "[" + character + "]";

  const auto lower = to_lower(character);
  const auto upper = to_upper(character);
  return lower == upper ? character : "[" + lower + upper + character + "]";
}

/// A GLOB pattern that finds the query in any case. LIKE would know the cases of ASCII letters only.
std::string glob_containing(std::string_view query) {
  std::string pattern = "*";
  while (!query.empty()) {
    const auto character = first_chars(query, 1);
    pattern += glob_for_character(character);
    query.remove_prefix(character.size());
  }
  return pattern + "*";
}

/// The conditions on the order `s` that a search asks for, with the values they bind.
db::Conditions filter_of(const OrderSearch& search) {
  db::Conditions filter;
  filter.add("s.status != 'split'");
  if (search.open_only) filter.add("s.status = 'open'");
  if (search.customer_id) filter.add("s.customer_id = ?", *search.customer_id);

  // Local time is slow to work out, and no zone is a whole day from UTC: the first test spares most rows it.
  if (search.from) {
    filter.add(R"sql((s.business_date >= ?
      OR s.opened_at >= date(?, '-1 day') AND date(s.opened_at, 'localtime') >= ?))sql",
               *search.from);
  }
  if (search.to) {
    filter.add(R"sql((s.business_date <= ?
      OR s.opened_at < date(?, '+2 days') AND date(s.opened_at, 'localtime') <= ?))sql",
               *search.to);
  }
  if (const auto query = non_blank(search.query)) {
    filter.add(R"sql((s.order_number GLOB ? OR COALESCE(s.receipt_series, '') || s.receipt_number GLOB ?
      OR s.table_id GLOB ? OR s.tab_name GLOB ? OR s.customer_display_name GLOB ?
      OR s.external_ref GLOB ? OR s.id GLOB ?))sql",
               glob_containing(*query));
  }
  return filter;
}

}  // namespace

Result<std::vector<OrderListRow>> orders_of_business_date(db::Connection& db, std::string_view business_date,
                                                          bool open_only) {
  // Spelt out, so that a busy day's closed orders are passed over by the index.
  static const auto open_sql = order_list_select(R"sql(
     WHERE o.business_date = ?1 AND o.status = 'open'
     ORDER BY o.opened_at DESC, o.id DESC)sql");
  static const auto all_sql = order_list_select(R"sql(
     WHERE o.business_date = ?1 AND o.status NOT IN ('split', 'unsplit')
     ORDER BY o.opened_at DESC, o.id DESC)sql");
  return db.all<OrderListRow>(open_only ? open_sql : all_sql, business_date);
}

Result<std::vector<OrderListRow>> split_family(db::Connection& db, std::string_view order_id) {
  static const auto sql = order_list_select(R"sql(
     WHERE o.parent_order_id = (SELECT COALESCE(parent_order_id, CASE WHEN status = 'split' THEN id END)
                                  FROM orders WHERE id = ?1)
       AND o.status != 'unsplit'
     ORDER BY o.order_number_suffix, o.id)sql");
  return db.all<OrderListRow>(sql, order_id);
}

Result<OrderSearchResult> search_orders_in_period(db::Connection& db, const OrderSearch& search) {
  // The ids are picked first, so that no more wide rows are built than are returned. One row beyond the limit
  // tells whether there are more.
  auto filter = filter_of(search);
  const auto cap = filter.bind(search.limit + 1);
  const auto sql = order_list_select(fmt::format(R"sql(
     WHERE o.id IN (SELECT s.id FROM orders s WHERE {} ORDER BY s.opened_at DESC, s.id DESC LIMIT ?{})
     ORDER BY o.opened_at DESC, o.id DESC)sql",
                                                 filter.sql(), cap));

  OrderSearchResult found;
  found.rows = TRY(db.all<OrderListRow>(sql, filter.values));
  found.truncated = std::ssize(found.rows) > search.limit;
  if (found.truncated) found.rows.pop_back();
  return found;
}

}  // namespace tessaron::queries
