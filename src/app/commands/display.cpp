/*
 * Publishes what a till shows on its customer displays, and lets a display ask for it. The setters
 * and reports take a lease on the running role and branch on it: a master writes straight into its
 * hub's `displays`, while a replica hands the news to its relays. The two queries first ask the
 * master over its client when there is one, and otherwise read the local hub. Focus and scroll are
 * both published under the id that `own_device_id` gives, so a display has to ask for that same
 * id.
 */
#include "app/command.h"
#include "app/display_events.h"
#include "app/master_runtime.h"
#include "app/replica_runtime.h"
#include "app/shell.h"

namespace tessaron::app {
namespace {

/// Null on a device that is not a replica.
lan::Relays* relays_of(const DeviceRuntime::Lease& lease) {
  auto* replica = lease.as<ReplicaRuntime>();
  return replica ? &replica->relays() : nullptr;
}

// Empty when the device has neither a hub nor a replica role. The setters dereference the answer,
// so they must call `require_role` first; `get_display_source_id` does not, and answers null
// instead.
std::optional<std::string> own_device_id(const DeviceRuntime::Lease& lease) {
  if (auto* hub = hub_of(lease)) return hub->engine.master_device_id();
  if (auto* replica = lease.as<ReplicaRuntime>()) return replica->client()->device_id();
  return std::nullopt;
}

/// A replica tells its own windows first, so that a display on the same machine outlasts the network.
Result<DisplayFocus> set_display_focus(Call& call, const std::optional<std::string>& order_id) {
  const auto lease = call.runtime().lease();
  TRY(lease.require_role());
  // An absent `order_id` is published like any other value: it is how a till says that it is on no
  // order.
  const DisplayFocus focus{.device_id = *own_device_id(lease), .order_id = order_id};
  if (auto* hub = hub_of(lease)) hub->displays.store_display_focus(focus);
  if (auto* relays = relays_of(lease)) {
    call.shell().emit(display_focus_event_name, focus);
    relays->relay_display_focus(order_id);
  }
  return focus;
}
COMMAND(set_display_focus, "orderId", "Tells the customer displays which order this till is on, if any.");

Result<DisplayScroll> set_display_scroll(Call& call, double top) {
  const auto lease = call.runtime().lease();
  TRY(lease.require_role());
  const DisplayScroll scroll{.device_id = *own_device_id(lease), .top = top};
  // Scroll goes to a feed, where focus is stored. A display that starts late can fetch the focus
  // with `get_display_focus`, but no command here reads back a scroll position.
  if (auto* hub = hub_of(lease)) hub->displays.scroll_feed().publish(scroll);
  if (auto* relays = relays_of(lease)) {
    call.shell().emit(display_scroll_event_name, scroll);
    relays->relay_display_scroll(top);
  }
  return scroll;
}
COMMAND(set_display_scroll, "top", "Scrolls this till's customer displays. The caller throttles it.");

std::optional<std::string> get_display_focus(Call& call, const std::string& device_id) {
  if (const auto master = master_client_of(call.runtime())) {
    // A failed call to the master and a till without an order both come out as null, so the caller
    // can't tell them apart. The lease below is taken only after this branch, so this function
    // does not hold it during the network call.
    return master->fetch_display_focus(device_id).value_or(std::nullopt);
  }
  const auto lease = call.runtime().lease();
  if (auto* hub = hub_of(lease)) return hub->displays.read_display_focus(device_id);
  return std::nullopt;
}
SLOW_COMMAND(get_display_focus, "deviceId",
             "The order that a till is on, for a display that has just started.");

std::optional<std::string> get_display_source_id(Call& call) {
  return own_device_id(call.runtime().lease());
}
COMMAND(get_display_source_id, "", "The device id under which this till's focus and scroll are published.");

void report_display_showing(Call& call, const std::optional<std::string>& order_id,
                            std::optional<double> viewport_w, std::optional<double> viewport_h) {
  const DisplayShowingBody report{.order_id = order_id, .viewport_w = viewport_w, .viewport_h = viewport_h};
  const auto lease = call.runtime().lease();
  // The master files the report under its own device id. A device without a role passes both
  // branches and does nothing, without an error.
  if (auto* hub = hub_of(lease)) hub->displays.store_display_showing(hub->engine.master_device_id(), report);
  if (auto* relays = relays_of(lease)) relays->relay_display_showing(report);
}
COMMAND(report_display_showing, "orderId, viewportW, viewportH",
        "Says what a customer display renders. The claim lapses unless it is repeated within 15 seconds.");

std::vector<DisplayShowing> list_display_showing(Call& call) {
  if (const auto master = master_client_of(call.runtime())) {
    // When the master can't be asked, the list is empty, which reads the same as no display
    // showing an order.
    return master->fetch_display_showing().value_or(std::vector<DisplayShowing>{});
  }
  const auto lease = call.runtime().lease();
  if (auto* hub = hub_of(lease)) return hub->displays.list_showing_displays();
  return {};
}
SLOW_COMMAND(list_display_showing, "", "The customer displays that are showing an order right now.");

/// The devices list is drawn on the master's own screen, so the master has nobody to tell.
void report_presence(Call& call, const std::optional<std::string>& staff_id) {
  const auto lease = call.runtime().lease();
  if (auto* relays = relays_of(lease)) relays->relay_presence(staff_id);
}
COMMAND(report_presence, "staffId", "Says who is signed in on this device, for the master's devices list.");

}  // namespace
}  // namespace tessaron::app
