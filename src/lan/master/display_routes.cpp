// What screens show and who is signed in. A report speaks only for the device whose token it carries.

#include "base/text.h"
#include "lan/master/route.h"

namespace tessaron::lan {
namespace {

/// Far more than any screen sends. A report is passed on to every open stream, so one that is larger is
/// refused before it is kept or relayed.
constexpr std::size_t max_report_bytes = 16 * 1024;

template <class T>
Answered<T> report_body(const net::Request& request) {
  if (request.body.size() > max_report_bytes) {
    return std::unexpected(net::Response::text(413, "The request's body is too large"));
  }
  return json_body<T>(request);
}

Answered<> post_display_focus(const Exchange& exchange) {
  const auto body = TRY(report_body<DisplayFocusBody>(exchange.request));
  exchange.hub.displays.store_display_focus(
      {.device_id = exchange.caller.device_id, .order_id = body.order_id});
  return net::Response{};
}

Answered<> get_display_focus(const Exchange& exchange) {
  const DisplayFocusBody focus{.order_id = exchange.hub.displays.read_display_focus(exchange.parameter)};
  return json_response(200, json::to_value(focus));
}

Answered<> post_display_showing(const Exchange& exchange) {
  const auto report = TRY(report_body<DisplayShowingBody>(exchange.request));
  exchange.hub.displays.store_display_showing(exchange.caller.device_id, report);
  return net::Response{};
}

Answered<> get_display_showing(const Exchange& exchange) {
  const DisplayShowingList list{.showing = exchange.hub.displays.list_showing_displays()};
  return json_response(200, json::to_value(list));
}

Answered<> post_display_scroll(const Exchange& exchange) {
  const auto body = TRY(report_body<DisplayScrollBody>(exchange.request));
  exchange.hub.displays.scroll_feed().publish(
      {.device_id = exchange.caller.device_id, .top = std::clamp(body.top, 0.0, 1.0)});
  return net::Response{};
}

Answered<> post_presence(const Exchange& exchange) {
  const auto body = TRY(report_body<PresenceBody>(exchange.request));
  if (!signs_in_staff(exchange.role()) && !trim(body.staff_id.value_or("")).empty()) {
    return std::unexpected(
        error_response(403, "FORBIDDEN", "a kiosk, a kitchen screen or a customer display signs in no one"));
  }
  exchange.hub.connections.store_presence(exchange.caller.device_id, body.staff_id);
  return net::Response{};
}

}  // namespace

Routes display_routes() {
  return {
      {"POST", "/v1/display-focus", post_display_focus},
      {"GET", "/v1/display-focus/{}", get_display_focus},
      {"GET", "/v1/display-showing", get_display_showing},
      {"POST", "/v1/display-showing", post_display_showing},
      {"POST", "/v1/display-scroll", post_display_scroll},
      {"POST", "/v1/presence", post_presence},
  };
}

}  // namespace tessaron::lan
