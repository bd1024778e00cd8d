/*
 * Loads platform orders and answers the questions that handlers ask before they act on one. Each
 * function either returns what was asked for or a refusal that the caller passes on with `TRY`,
 * and none of them writes.
 */
#include "engine/external_order/external_lookup.h"

#include "base/text.h"
#include "queries/external_order.h"

namespace tessaron::engine {

Result<ExternalOrderView> load_external_order(db::Connection& db, std::string_view id) {
  auto order = TRY(queries::external_order_view(db, id));
  if (!order) return not_found("external order {} not found", id);
  return *std::move(order);
}

Result<ExternalOrderView> load_order_of_request(db::Connection& db, std::string_view id) {
  auto order = TRY(queries::external_order_view(db, id));
  if (!order) return not_found("external order not found");
  return *std::move(order);
}

Result<ExternalOrderReceivePayload> load_received_order(db::Connection& db, std::string_view id) {
  const auto text = TRY(db.one<std::string>("SELECT payload FROM external_orders WHERE id = ?1", id));
  auto order = json::from_text<ExternalOrderReceivePayload>(text);
  // The payload is read back from stored text, so a parse failure is reported as a broken
  // invariant with the parser's own message.
  if (!order) return invariant("stored external order does not parse: {}", order.error().message);
  return *std::move(order);
}

Result<> require_status(const ExternalOrderView& order, ExternalOrderStatus status) {
  if (order.status != status)
    return illegal_state("external order is {}", json::wire_name<ExternalOrderStatus>(order.status));
  return {};
}

Result<std::optional<OrderStatus>> local_order_status(db::Connection& db, const ExternalOrderView& order) {
  // A missing row is an answer here and not a refusal, unlike in the loads above.
  return db.maybe<OrderStatus>("SELECT status FROM orders WHERE id = ?1", order.local_order_id);
}

Result<> require_intake_service(const Command& command) {
  if (!is_actor(command.staff_id, DeviceActor::Intake))
    return forbidden("only the master intake service resolves requests");
  return {};
}

bool is_bounded_explanation(std::string_view error) {
  constexpr std::size_t max_bytes = 4000;
  // The limit counts bytes, so text outside ASCII reaches it with fewer characters. Exactly 4000
  // bytes still pass.
  return !is_blank(error) && error.size() <= max_bytes;
}

}  // namespace tessaron::engine
