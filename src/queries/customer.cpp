/*
 * Searches the customers page by page, and reads one customer or the counts of their orders and
 * reservations. The count and the page share one set of conditions, so the total covers every
 * match and not just the rows of the page. Parameters go by position: search_parameters gives ?1
 * to ?4, and the page appends ?5 and ?6 once the count has run. Each customer found gets its
 * `fields` from a second read by id.
 */
#include "queries/customer.h"

#include "base/text.h"
#include "db/like.h"

namespace tessaron::queries {
namespace {

/// Fewer digits than this would match half the phone book.
constexpr std::size_t least_phone_digits = 3;

// A null ?2 or ?3 switches its condition off. A null ?4 matches nothing, since LIKE with null is
// never true, so the other columns decide alone.
constexpr std::string_view matching_customers = R"(
    FROM customers
    WHERE (?1 OR archived = 0) AND (?2 IS NULL OR kind = ?2)
      AND (?3 IS NULL OR display_name LIKE ?3 ESCAPE '\' OR legal_name LIKE ?3 ESCAPE '\'
           OR legal_name_intl LIKE ?3 ESCAPE '\' OR phone LIKE ?3 ESCAPE '\'
           OR id_number LIKE ?3 ESCAPE '\' OR vat_number LIKE ?3 ESCAPE '\'
           OR phone_digits LIKE ?4))";

db::Values search_parameters(const CustomerSearch& search) {
  db::Value text_pattern;
  db::Value phone_pattern;
  if (const auto query = non_blank(search.query)) {
    text_pattern = db::containing(*query);
    const auto digits = digits_of_text(query);
    // A query with two digits, such as "Bar 42", leaves the phone pattern null and searches by
    // text alone.
    if (digits && digits->size() >= least_phone_digits) phone_pattern = db::containing(*digits);
  }
  return {search.include_archived, non_blank(search.kind), text_pattern, phone_pattern};
}

Result<CustomerFields> customer_fields(db::Connection& db, std::string_view customer_id) {
  return db.select_one<CustomerFields>("FROM customers WHERE id = ?1", customer_id);
}

}  // namespace

Result<CustomerListView> customer_list_page(db::Connection& db, const CustomerSearch& search) {
  static const auto count_sql = fmt::format("SELECT COUNT(*) {}", matching_customers);
  // SQLite takes a limit of -1 as no limit. Sorting by id last keeps customers of the same name in
  // the same order from page to page.
  static const auto page_clauses = fmt::format(R"({}
      ORDER BY archived, display_name COLLATE NOCASE, id LIMIT COALESCE(?5, -1) OFFSET ?6)",
                                               matching_customers);

  auto parameters = search_parameters(search);
  CustomerListView page{.total = TRY(db.one<u32>(count_sql, parameters))};
  parameters.emplace_back(search.limit);
  parameters.emplace_back(search.limit ? search.offset : 0);
  page.items = TRY(db.select<CustomerView>(page_clauses, parameters));
  for (auto& customer : page.items) customer.fields = TRY(customer_fields(db, customer.customer_id));
  return page;
}

Result<std::optional<CustomerView>> query_customer(db::Connection& db, std::string_view customer_id) {
  auto customer = TRY(db.select_first<CustomerView>("FROM customers WHERE id = ?1", customer_id));
  if (customer) customer->fields = TRY(customer_fields(db, customer_id));
  return customer;
}

Result<CustomerActivityView> query_customer_activity(db::Connection& db, std::string_view customer_id) {
  // Each subquery aggregates without GROUP BY and so gives exactly one row, which keeps the result
  // at one row even for an id without orders. The opening time of an open order is used only when
  // no closed order has a closing time.
  return db.select_one<CustomerActivityView>(R"(
      FROM (SELECT COUNT(*) FILTER (WHERE status = 'open') AS orders_open,
                   COUNT(*) FILTER (WHERE status = 'closed') AS orders_closed,
                   COALESCE(MAX(closed_at) FILTER (WHERE status = 'closed'),
                            MAX(opened_at) FILTER (WHERE status = 'open')) AS last_order_at
              FROM orders WHERE customer_id = ?1),
           (SELECT COUNT(*) AS reservations_made,
                   COUNT(*) FILTER (WHERE status = 'cancelled') AS reservations_cancelled,
                   COUNT(*) FILTER (WHERE status = 'no_show') AS reservations_no_show,
                   MAX(starts_at) AS last_reservation_at
              FROM reservations WHERE customer_id = ?1))",
                                             customer_id);
}

}  // namespace tessaron::queries
