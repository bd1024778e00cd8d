/*
 * Reads single facts about orders, checks, reservations and customers, and turns those that forbid
 * a command into refusals. These functions only read, so a handler can call them in any order
 * before it answers its events. A missing row is told apart from a row in the wrong state wherever
 * the refusal differs.
 */
#include "engine/core/guards.h"

namespace tessaron::engine {

namespace {

// Takes the status as already read, so that both callers word their refusals alike, whichever
// columns they selected. No status means that there was no row.
Result<> refuse_unless_open(std::string_view order_id, std::optional<OrderStatus> status) {
  if (!status) return not_found("order {} not found", order_id);
  if (status != OrderStatus::Open)
    return illegal_state("order {} is {}", order_id, json::wire_name<OrderStatus>(*status));
  return {};
}

}  // namespace

Result<> require_open_order(db::Connection& db, std::string_view order_id) {
  return refuse_unless_open(order_id,
                            TRY(db.maybe<OrderStatus>("SELECT status FROM orders WHERE id = ?1", order_id)));
}

Result<LineOrderTerms> open_order_line_terms(db::Connection& db, std::string_view order_id) {
  auto terms = TRY(db.maybe<LineOrderTerms>(R"(
      SELECT status, order_type != 'dine_in' AS leaves_premises, customer_vat_exempt != 0 AS vat_exempt,
             price_list_id
        FROM orders WHERE id = ?1)",
                                            order_id));
  // Has to come before the dereference below: this is where a missing row is refused.
  TRY(refuse_unless_open(order_id, terms ? std::optional(terms->status) : std::nullopt));
  return *std::move(terms);
}

Result<> require_no_checks(db::Connection& db, std::string_view order_id) {
  if (TRY(count_order_checks(db, order_id)) == 0) return {};
  return illegal_state("this order is already split into checks — undo that first");
}

Result<> require_not_split_part(db::Connection& db, std::string_view order_id) {
  // Having a parent is not enough: the parent must still be 'split'. An order without a parent
  // finds no row in the join and passes.
  const bool is_part = TRY(db.exists(R"(
      SELECT 1 FROM orders child JOIN orders parent ON parent.id = child.parent_order_id
       WHERE child.id = ?1 AND parent.status = 'split')",
                                     order_id));
  if (!is_part) return {};
  return illegal_state("this is one part of a split bill — undo the split instead of voiding a part");
}

Result<i64> count_order_checks(db::Connection& db, std::string_view order_id) {
  // An order that does not exist counts 0, as does one without checks.
  return db.one<i64>("SELECT COUNT(*) FROM checks WHERE order_id = ?1", order_id);
}

Result<bool> order_leaves_premises(db::Connection& db, std::string_view order_id) {
  return db.one<bool>("SELECT order_type != 'dine_in' FROM orders WHERE id = ?1", order_id);
}

Result<bool> order_vat_exempt(db::Connection& db, std::string_view order_id) {
  // An unknown order answers false here, while `order_leaves_premises` reads a value from the row
  // and so needs it to exist.
  return db.exists("SELECT 1 FROM orders WHERE id = ?1 AND customer_vat_exempt != 0", order_id);
}

Result<ReservationStatus> reservation_status(db::Connection& db, std::string_view reservation_id) {
  const auto status =
      TRY(db.maybe<ReservationStatus>("SELECT status FROM reservations WHERE id = ?1", reservation_id));
  if (!status) return not_found("reservation {} not found", reservation_id);
  return *status;
}

Result<CustomerTerms> load_customer_terms(db::Connection& db, std::string_view customer_id) {
  const auto terms = TRY(db.select_first<CustomerTerms>("FROM customers WHERE id = ?1", customer_id));
  // Only a missing customer is refused. An archived one is returned, with `archived` for the
  // handler to judge.
  if (!terms) return not_found("customer {} not found", customer_id);
  return *terms;
}

}  // namespace tessaron::engine
