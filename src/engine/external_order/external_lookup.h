#pragma once

#include "engine/core/handler.h"
#include "model/external_order_view.h"

/// The reads and checks that the handlers of platform orders share.
namespace tessaron::engine {

/// Refuses an order that was never received, by its id.
Result<ExternalOrderView> load_external_order(db::Connection& db, std::string_view id);

/// The same for a request to the platform or its outcome, whose refusal names no id.
Result<ExternalOrderView> load_order_of_request(db::Connection& db, std::string_view id);

/// The order as the bridge delivered it. It has to exist.
Result<ExternalOrderReceivePayload> load_received_order(db::Connection& db, std::string_view id);

Result<> require_status(const ExternalOrderView& order, ExternalOrderStatus status);

/// None when accepting has opened no local order.
Result<std::optional<OrderStatus>> local_order_status(db::Connection& db, const ExternalOrderView& order);

/// Only the service that talks to the platforms knows what became of a request.
Result<> require_intake_service(const Command& command);

/// Whether a failure's explanation says something, and is short enough to keep.
bool is_bounded_explanation(std::string_view error);

/// Whether a request was made and has not failed.
bool is_on_its_way(const auto& request) {
  return request && !request->error;
}

/// The refusals of a failure that does not close the request that it names.
struct StaleFailure {
  std::string_view no_longer_open;
  std::string_view unexplained;
};

/// The order whose request to the platform failed, which opens it to a new one: it stands at `status`, the
/// request that `request` names of it is the failed one and still on its way, and the failure says why.
template <class Failure, class Request>
Result<ExternalOrderView> require_failed_request(db::Connection& db, const Failure& failure,
                                                 std::optional<Request> ExternalOrderView::*request,
                                                 ExternalOrderStatus status, StaleFailure refusals) {
  auto order = TRY(load_order_of_request(db, failure.external_order_id));
  const auto& asked = order.*request;
  if (order.status != status || !is_on_its_way(asked) || asked->request_id != failure.request_id)
    return illegal_state("{}", refusals.no_longer_open);
  if (!is_bounded_explanation(failure.error)) return invariant("{}", refusals.unexplained);
  return order;
}

}  // namespace tessaron::engine
