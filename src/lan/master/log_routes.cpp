// Writing to the log and following it.

#include "engine/core/promotion_cursor.h"
#include "lan/master/event_stream.h"
#include "lan/master/redaction.h"
#include "lan/master/route.h"
#include "model/stream.h"
#include "projection/event_log.h"

namespace tessaron::lan {
namespace {

/// A refusal as the venue's network carries it: `code`, `message` and `reason`. Its permission goes with it
/// only where it names one, since the approval dialog of the terminal that asked offers whoever holds it, and
/// terminals of every build read it from there.
json::Value refusal_body(const Error& error) {
  auto refusal = json::to_value(rejection_of(error));
  if (refusal["permission"].is_null()) refusal.erase("permission");
  return refusal;
}

Answered<> post_commands(const Exchange& exchange) {
  auto command = TRY(json_body<Command>(exchange.request));
  auto execution = exchange.hub.engine.execute(std::move(command), exchange.caller);
  if (!execution) {
    if (!execution.error().is_rejection()) return internal_error_response("command", execution.error());
    return json_response(422, json::Object{{"error", refusal_body(execution.error())}});
  }
  // A duplicate's events may be another device's: a kiosk could otherwise read any by replaying its id.
  auto events = json::to_value(redact_events_for_device(exchange.role(), std::move(execution->events)));
  if (!execution->duplicate) return json_response(200, json::Object{{"events", std::move(events)}});
  const json::Object duplicate{{"code", "DUPLICATE"}, {"events", std::move(events)}};
  return json_response(409, json::Object{{"error", duplicate}});
}

Result<EventsPage> read_events_page(db::Connection& db, i64 epoch, i64 after_seq) {
  EventsPage page;
  page.events = TRY(projection::log_events_after(db, epoch, after_seq, events_per_page + 1));
  page.done = std::ssize(page.events) <= events_per_page;
  if (!page.done) page.events.pop_back();
  page.promoted_at_seq = TRY(engine::promotion_cursor(db, epoch));
  return page;
}

Answered<> get_events(const Exchange& exchange) {
  const auto query = TRY(query_record<EventsQuery>(exchange.request));
  const auto read_page = [&](db::Connection& db) {
    return read_events_page(db, query.epoch, query.after_seq);
  };
  auto page = TRY(or_internal_error("catch-up", exchange.hub.engine.readers().read(read_page)));
  page.events = redact_events_for_device(exchange.role(), std::move(page.events));
  return json_response(200, json::to_value(page));
}

Answered<> open_event_stream(const Exchange& exchange) {
  const StreamPeer peer{
      .device_id = exchange.caller.device_id, .role = exchange.role(), .address = exchange.request.peer_host};
  return net::Response{
      .websocket = [&hub = exchange.hub, peer, stopping = exchange.stopping](net::WebSocket& socket) {
        run_event_stream(hub, socket, peer, stopping);
      }};
}

}  // namespace

Routes log_routes() {
  return {
      {"POST", "/v1/commands", post_commands},
      {"GET", "/v1/events", get_events},
      {"GET", "/v1/stream", open_event_stream},
  };
}

}  // namespace tessaron::lan
