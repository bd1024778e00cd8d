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
Result<std::optional<std::string>> local_order_status(db::Connection& db, const ExternalOrderView& order);

/// Only the service that talks to the platforms knows what became of a request.
Result<> require_intake_service(const Command& command);

/// Whether a failure's explanation says something, and is short enough to keep.
bool is_bounded_explanation(std::string_view error);

/// Whether a request was made and has not failed.
bool is_on_its_way(const auto& request) {
  return request && !request->error;
}

}  // namespace tessaron::engine
