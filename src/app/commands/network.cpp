/*
 * Shows and changes how a master appears on the venue's network, and lets a device look for
 * masters that announce themselves. A change is checked, stored as venue settings and then applied
 * by starting the master's presence again, whose status is the answer.
 */
#include "app/command.h"
#include "app/gates.h"
#include "app/master_runtime.h"
#include "config/venue_settings.h"
#include "engine/admin/settings.h"
#include "lan/discovery.h"

namespace tessaron::app {
namespace {

constexpr u32 usual_browse_ms = 2'500;
constexpr u32 longest_browse_ms = 30'000;

Result<LanStatus> lan_settings(Call& call) {
  const auto lease = call.runtime().lease();
  auto* master = lease.as<MasterRuntime>();
  // The presence belongs to the master's runtime, so a replica or a device without a role gets the
  // master_only answer.
  if (!master) return master_only();
  return master->presence().status();
}
SLOW_COMMAND(lan_settings, "", "The multi-device switch and its settings, beside what the machine managed.");

Result<LanStatus> set_lan_settings(Call& call, bool enabled, bool advertise, u16 port,
                                   const std::string& actor_staff_id) {
  // The settings are written as the system further down, so the person's right to change them has
  // to be proved here.
  TRY(require_actor_permission(call, actor_staff_id, Permission::DevicesWrite, "changing the venue network"));
  if (port < config::lowest_lan_port) {
    return invariant("the venue network port must be {} or above", config::lowest_lan_port);
  }

  const config::SettingEntries entries{config::entry(settings::lan_enabled, enabled),
                                       config::entry(settings::lan_advertise, advertise),
                                       config::entry(settings::lan_port, port)};
  return on_master_runtime(call, [&](MasterRuntime& master) -> Result<LanStatus> {
    // The three entries are stored in one call before the presence starts. If the write fails, TRY
    // returns and the presence is left as it was.
    TRY(engine::write_venue_config_as_system(*master.engine(), entries));
    master.presence().start();
    return master.presence().status();
  });
}
SLOW_COMMAND(
    set_lan_settings, "enabled, advertise, port, actorStaffId",
    "Applies the network settings at once. A port that cannot be bound shows in the answer's `error`.");

std::vector<DiscoveredMaster> discover_masters(Call&, std::optional<u32> timeout_ms) {
  // A missing time-out becomes 2500 ms, and a longer one is cut to the ceiling: 60000 gives 30000,
  // while 1000 stays as it is.
  const net::Duration duration(std::min(timeout_ms.value_or(usual_browse_ms), longest_browse_ms));
  auto masters = lan::browse_masters(duration);
  if (masters) return *std::move(masters);
  // A failed search is logged and looks to the caller like a search that found nobody, because the
  // address can still be typed by hand.
  log::warn("mDNS discovery failed: {}", masters.error().describe());
  return {};
}
SLOW_COMMAND(
    discover_masters, "timeoutMs",
    "The masters that announce themselves, highest epoch first. With none, the address has to be typed.");

}  // namespace
}  // namespace tessaron::app
