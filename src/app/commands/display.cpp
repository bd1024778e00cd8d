#include "app/command.h"
#include "app/master_runtime.h"

namespace tessaron::app {
namespace {

/// Null on a device that is not the master.
lan::Hub* hub_of(const DeviceRuntime::Lease& lease) {
  auto* master = lease.as<MasterRuntime>();
  return master ? &master->hub() : nullptr;
}

Result<DisplayFocus> set_display_focus(Call& call, const std::optional<std::string>& order_id) {
  return on_master_runtime(call, [&](MasterRuntime& master) -> Result<DisplayFocus> {
    const DisplayFocus focus{.device_id = master.engine()->master_device_id(), .order_id = order_id};
    master.hub().displays.store_display_focus(focus);
    return focus;
  });
}
COMMAND(set_display_focus, "orderId", "Tells the customer displays which order this till is on, if any.");

Result<DisplayScroll> set_display_scroll(Call& call, double top) {
  return on_master_runtime(call, [&](MasterRuntime& master) -> Result<DisplayScroll> {
    const DisplayScroll scroll{.device_id = master.engine()->master_device_id(), .top = top};
    master.hub().displays.scroll_feed().publish(scroll);
    return scroll;
  });
}
COMMAND(set_display_scroll, "top", "Scrolls this till's customer displays. The caller throttles it.");

std::optional<std::string> get_display_focus(Call& call, const std::string& device_id) {
  const auto lease = call.runtime().lease();
  if (auto* hub = hub_of(lease)) return hub->displays.read_display_focus(device_id);
  return std::nullopt;
}
SLOW_COMMAND(get_display_focus, "deviceId",
             "The order that a till is on, for a display that has just started.");

std::optional<std::string> get_display_source_id(Call& call) {
  const auto lease = call.runtime().lease();
  if (auto* hub = hub_of(lease)) return hub->engine.master_device_id();
  return std::nullopt;
}
COMMAND(get_display_source_id, "", "The device id under which this till's focus and scroll are published.");

void report_display_showing(Call& call, const std::optional<std::string>& order_id,
                            std::optional<double> viewport_w, std::optional<double> viewport_h) {
  const DisplayShowingBody report{.order_id = order_id, .viewport_w = viewport_w, .viewport_h = viewport_h};
  const auto lease = call.runtime().lease();
  if (auto* hub = hub_of(lease)) hub->displays.store_display_showing(hub->engine.master_device_id(), report);
}
COMMAND(report_display_showing, "orderId, viewportW, viewportH",
        "Says what a customer display renders. The claim lapses unless it is repeated within 15 seconds.");

std::vector<DisplayShowing> list_display_showing(Call& call) {
  const auto lease = call.runtime().lease();
  if (auto* hub = hub_of(lease)) return hub->displays.list_showing_displays();
  return {};
}
SLOW_COMMAND(list_display_showing, "", "The customer displays that are showing an order right now.");

/// The devices list is drawn on the master's own screen, so the master has nobody to tell.
void report_presence(Call&, const std::optional<std::string>& /*staff_id*/) {}
COMMAND(report_presence, "staffId", "Says who is signed in on this device, for the master's devices list.");

}  // namespace
}  // namespace tessaron::app
