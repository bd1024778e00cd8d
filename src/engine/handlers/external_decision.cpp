// A till or a kitchen screen asks the master's intake service to accept or reject a platform order.
#include <algorithm>

#include "base/text.h"
#include "config/permissions.h"
#include "config/venue_settings.h"
#include "db/fill.h"
#include "engine/external_order/external_lookup.h"

namespace tessaron::engine {
namespace {

// A decision point is "front", "expo", or this prefix followed by a station's id.
constexpr std::string_view front_desk = "front";
constexpr std::string_view station_prefix = "station:";

// A rejection needs a reason that is not blank. The preparation time is optional, but has to be at
// least one minute when given, for either action.
bool is_well_formed(const ExternalDecisionPayload& decision) {
  if (decision.prep_time_minutes && *decision.prep_time_minutes < 1) return false;
  return decision.action == "accept" || (decision.action == "reject" && non_blank(decision.reason));
}

/// A venue that has named no point may still have the older switch, under either of its two keys.
Result<std::string> configured_decision_point(db::Connection& db) {
  if (const auto point = TRY(config::read(db, settings::intake_decision_point))) return *point;
  // The first read asks only whether the newer key is stored at all. If it is, its value counts
  // even when it is false, and the older key is consulted only in its absence.
  const bool kitchen_decides = TRY(config::stored_text(db, settings::stations_accept_intake))
                                   ? TRY(config::read(db, settings::stations_accept_intake))
                                   : TRY(config::read(db, settings::kds_accept_intake));
  return std::string(kitchen_decides ? "expo" : front_desk);
}

Result<bool> station_has_screen(db::Connection& db, std::string_view station_id) {
  // Routing reads a station's id alone; where its tickets go is the stations page's own field.
  const auto stored = TRY(config::stored_text(db, settings::stations));
  // A setting that is missing or does not parse is read as null and not refused.
  const auto stations = json::parse(stored.value_or("")).value_or(nullptr);
  return std::ranges::any_of(stations.elements(), [&](const json::Value& station) {
    // Only "printer" rules a station out; one that gives no output counts as having a screen.
    return station["id"] == station_id && station["output"].string_or() != "printer";
  });
}

Result<> require_kitchen_decides_at(db::Connection& db, std::string_view point) {
  const auto configured = TRY(configured_decision_point(db));
  // The point that the sender names has to be the configured one, and stations have to be switched
  // on. Either failing gives the same refusal.
  if (configured != point || !TRY(config::read(db, settings::stations_enabled))) {
    return forbidden("this station does not handle online-order decisions");
  }
  if (point == "expo") return {};
  if (!point.starts_with(station_prefix)) return forbidden("invalid decision point");
  // The prefix is cut off first, so "station:grill" looks for the station "grill".
  if (!TRY(station_has_screen(db, point.substr(station_prefix.size())))) {
    return forbidden("the decision station has no screen");
  }
  return {};
}

// The front desk wants somebody with the order-write permission and never the kitchen actor. At a
// kitchen point either of the two will do, provided that the venue has put the decision there.
Result<> require_authority(const Context& context, std::string_view point) {
  const bool is_kitchen = is_actor(context.staff_id, DeviceActor::Kitchen);
  const bool may_write =
      TRY(config::staff_has_permission(context.db, context.staff_id, Permission::OrderWrite));
  if (point == front_desk) {
    if (is_kitchen || !may_write) return forbidden("front-desk decisions require order-write permission");
    return {};
  }
  TRY(require_kitchen_decides_at(context.db, point));
  if (!is_kitchen && !may_write)
    return forbidden("online-order decisions require station or order-write authority");
  return {};
}

Result<Drafts> request_external_decision(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalDecisionPayload>(command));
  if (!is_well_formed(payload)) return invariant("invalid online-order decision");
  TRY(require_authority(context, payload.decision_point));
  const auto order = TRY(load_order_of_request(context.db, payload.external_order_id));
  // A request that failed does not count as on its way, so after `fail_external_decision` the
  // order can be asked about again. While one is open, a second is refused.
  if (order.status != ExternalOrderStatus::Pending || is_on_its_way(order.decision_request)) {
    return illegal_state("this order already has a decision or a pending request");
  }
  auto request = db::fill<ExternalDecisionRequest>(payload);
  // The command's own id becomes the request's id. A later failure has to quote it, which is how
  // `require_failed_request` tells the open request from an earlier one.
  request.request_id = command.command_id;
  request.requested_by = command.staff_id;
  request.device_id = command.device_id;
  return drafts(no_order, ExternalDecisionRequestedPayload{order.id, request});
}

/// Opens the order to a new request.
Result<Drafts> fail_external_decision(const Context& context, const Command& command) {
  TRY(require_intake_service(command));
  // The explanation's bound is the failure's own rule, and says so.
  const auto failure = TRY(decode<ExternalDecisionFailedPayload>(command, {.left_to_handler = "error"}));
  // The member pointer picks which of the order's requests is meant. The returned order is not
  // needed, only the refusals: the order has to be pending still, with this very request open.
  TRY(require_failed_request(context.db, failure, &ExternalOrderView::decision_request,
                             ExternalOrderStatus::Pending,
                             {.no_longer_open = "decision request is no longer pending",
                              .unexplained = "decision failure needs a bounded explanation"}));
  // The payload is passed on as it arrived, under the failure's own event type.
  return Drafts{draft(no_order, failure.type, command.payload)};
}

}  // namespace

Routes external_decision_routes() {
  // Requests may come from tills, kitchen screens, the kitchen actor or the intake service, but a
  // failure from the intake service alone, which the handler checks again.
  return {route<ExternalDecisionPayload>(request_external_decision, from::terminals | from::kitchen_screens |
                                                                        from::kitchen_actor | from::intake),
          route<ExternalDecisionFailedPayload>(fail_external_decision, from::intake)};
}

}  // namespace tessaron::engine
