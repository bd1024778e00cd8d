#pragma once

#include "db/connection.h"
#include "engine/core/approvals.h"
#include "model/reservation.h"

/// The checks and small reads that the handlers of several features share.
namespace tessaron::engine {

/// Refuses an order that does not exist or is no longer open.
Result<> require_open_order(db::Connection& db, std::string_view order_id);

/// How a command that changes an open order begins: the permission to change orders, the payload, and then
/// that the order it names is open.
template <class Payload>
Result<Payload> admit_on_open_order(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  auto payload = TRY(decode<Payload>(command));
  TRY(require_open_order(context.db, payload.order_id));
  return payload;
}

/// What a line added to an order takes from the order's row.
struct LineOrderTerms {
  RECORD(LineOrderTerms);
  FIELD(OrderStatus, status);
  FIELD(bool, leaves_premises, "Anything but dine-in.");
  FIELD(bool, vat_exempt);
  FIELD(std::optional<std::string>, price_list_id);
};

/// Refuses an order that does not exist or is no longer open, as `require_open_order` does, and reads what a
/// line takes from it in the same look at its row.
Result<LineOrderTerms> open_order_line_terms(db::Connection& db, std::string_view order_id);

/// The same as `admit_on_open_order`, with what a new line takes from the order.
template <class Payload>
Result<std::pair<Payload, LineOrderTerms>> admit_line_on_open_order(const Context& context,
                                                                    const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  auto payload = TRY(decode<Payload>(command));
  auto terms = TRY(open_order_line_terms(context.db, payload.order_id));
  return std::pair{std::move(payload), std::move(terms)};
}

/// Refuses an order whose total has been shared out among checks.
Result<> require_no_checks(db::Connection& db, std::string_view order_id);

/// Refuses to void one of the orders that a bill was split into, whose share would then go unpaid.
Result<> require_not_split_part(db::Connection& db, std::string_view order_id);

Result<i64> count_order_checks(db::Connection& db, std::string_view order_id);

/// Whether an order, which has to exist, is anything but dine-in.
Result<bool> order_leaves_premises(db::Connection& db, std::string_view order_id);

Result<bool> order_vat_exempt(db::Connection& db, std::string_view order_id);

/// Refuses a reservation that does not exist.
Result<ReservationStatus> reservation_status(db::Connection& db, std::string_view reservation_id);

/// What a sale needs to know of a customer.
struct CustomerTerms {
  RECORD(CustomerTerms);
  FIELD(std::string, kind);
  FIELD(std::string, display_name);
  FIELD(std::optional<std::string>, legal_name);
  FIELD(std::optional<std::string>, legal_name_intl);
  FIELD(std::optional<std::string>, id_number);
  FIELD(std::string, vat_treatment);
  FIELD(bool, archived);
  FIELD(std::optional<std::string>, group_id);
};

/// Refuses a customer who does not exist.
Result<CustomerTerms> load_customer_terms(db::Connection& db, std::string_view customer_id);

}  // namespace tessaron::engine
