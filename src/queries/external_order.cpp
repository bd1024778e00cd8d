#include "queries/external_order.h"

#include "base/money.h"
#include "json/json.h"

namespace tessaron::queries {
namespace {

/// `index` names the index to read the platform orders by, where the planner would pick a wider one.
std::string select_views(std::string_view rest, std::string_view index = {}) {
  return fmt::format(R"sql(
    SELECT e.id, e.platform, e.display_code, e.brand, e.bridge_venue_id, e.status, e.accept_deadline,
           e.scheduled_for, e.accepted_at, e.prep_time_minutes, e.prep_lead_minutes, e.payment_type,
           e.customer_name, e.customer_phone, e.customer_note, e.total_minor, e.picked_delta_minor,
           e.local_order_id, e.received_at, e.last_synced_state, e.state_history, e.courier_name,
           e.courier_phone, e.courier_eta_at, e.end_reason, e.updated_at,
           e.decision_request, e.ready_soon, e.cancel_request,
           CAST(o.order_number AS TEXT) AS local_order_number
      FROM external_orders e {} LEFT JOIN orders o ON o.id = e.local_order_id {})sql",
                     index.empty() ? "" : fmt::format("INDEXED BY {}", index), rest);
}

/// The inbox's order: the offer that has to be answered first, then the rest by arrival.
constexpr std::string_view inbox_order = R"sql(
     ORDER BY e.status != 'pending',
              COALESCE(CASE WHEN e.status = 'pending' THEN e.accept_deadline END, e.received_at),
              e.received_at DESC)sql";

/// Adds what only the order as it was received knows.
void add_received(ExternalOrderView& view, ExternalOrderReceivePayload received) {
  view.promotions = promotion_state_of(received);
  view.ready_by = std::move(received.ready_by);
  view.handover.delivered_by = std::move(received.handover.delivered_by);
  view.handover.delivery_address = std::move(received.handover.delivery_address);
  view.handover.platform_brand = std::move(received.handover.platform_brand);
  view.is_test = received.is_test.value_or(false);
  view.remake = std::move(received.remake);
  view.fees_minor = received.fees_minor;
  view.order_type = received.order_type;
  view.items = std::move(received.items);
  if (received.items_total_minor) {
    view.items_total_minor =
        saturate(i128{*received.items_total_minor} + view.picked_delta_minor.value_or(0));
  }
}

Result<> complete(db::Connection& db, ExternalOrderView& view) {
  const auto payload = TRY(db.one<std::string>("SELECT payload FROM external_orders WHERE id = ?1", view.id));
  add_received(view, json::from_text<ExternalOrderReceivePayload>(payload).value_or(
                         ExternalOrderReceivePayload{.order_type = OrderKind::Delivery}));
  view.picking = TRY(db.select_first<ExternalOrderPickingView>(
      "FROM external_order_picking WHERE external_order_id = ?1", view.id));
  return {};
}

/// Every platform order that a query of `select_views` reads, each completed.
Result<std::vector<ExternalOrderView>> completed_views(db::Connection& db, std::string_view sql,
                                                       const auto&... parameters) {
  auto views = TRY(db.all<ExternalOrderView>(sql, parameters...));
  for (auto& view : views) TRY(complete(db, view));
  return views;
}

}  // namespace

Result<std::optional<ExternalOrderView>> external_order_view(db::Connection& db, std::string_view id) {
  auto view = TRY(db.maybe<ExternalOrderView>(select_views("WHERE e.id = ?1"), id));
  if (view) TRY(complete(db, *view));
  return view;
}

Result<std::vector<ExternalOrderView>> pending_external_orders(db::Connection& db, bool include_handled) {
  const auto rest = fmt::format("{}{}", include_handled ? "" : "WHERE e.status = 'pending'", inbox_order);
  return completed_views(db, select_views(rest));
}

Result<std::vector<ExternalOrderView>> live_external_orders(db::Connection& db) {
  // The condition of the index of live orders, word for word: SQLite would rather take the index of
  // statuses, and so read every accepted order the venue ever had.
  const auto rest = fmt::format(R"sql(
     WHERE e.status = 'pending' OR (e.status = 'accepted' AND e.last_synced_state IS NOT 'completed'){})sql",
                                inbox_order);
  return completed_views(db, select_views(rest, "idx_external_orders_live"));
}

Result<std::vector<ExternalOrderView>> history_external_orders(db::Connection& db,
                                                               const ExternalOrderHistoryRead& read) {
  constexpr u32 most = 500;
  // The condition of the index of handled orders, word for word, and a range of it: (updated_at, id) below
  // the last page's end and at or after `since`.
  std::string rest = "WHERE e.status != 'pending'";
  db::Values parameters;
  if (read.since) {
    parameters.emplace_back(*read.since);
    rest += fmt::format(" AND e.updated_at >= ?{}", parameters.size());
  }
  if (read.after) {
    parameters.emplace_back(read.after->updated_at);
    parameters.emplace_back(read.after->id);
    rest += fmt::format(" AND (e.updated_at, e.id) < (?{}, ?{})", parameters.size() - 1, parameters.size());
  }
  parameters.emplace_back(i64{std::clamp<u32>(read.limit, 1, most)});
  rest += fmt::format(" ORDER BY e.updated_at DESC, e.id DESC LIMIT ?{}", parameters.size());
  return completed_views(db, select_views(rest, "idx_external_orders_handled"), parameters);
}

Result<std::optional<ExternalOrderView>> external_order_of_local_order(db::Connection& db,
                                                                       std::string_view local_order_id) {
  const auto rest = fmt::format("WHERE e.local_order_id = ?1{} LIMIT 1", inbox_order);
  auto view = TRY(db.maybe<ExternalOrderView>(select_views(rest), local_order_id));
  if (view) TRY(complete(db, *view));
  return view;
}

std::optional<Instant> ready_time_from_state_history(std::string_view state_history) {
  const auto stamps = json::parse(state_history).value_or(json::Value());
  for (const auto& stamp : stamps.elements()) {
    if (stamp["state"].string_or() == ready_state) return parse_timestamp(stamp["at"].string_or());
  }
  return std::nullopt;
}

}  // namespace tessaron::queries
