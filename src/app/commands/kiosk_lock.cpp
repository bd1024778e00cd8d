// The kiosk's locked window, its maintenance door and its own menu's power actions. Only a device whose
// profile says it is a kiosk may use them.

#include "app/kiosk_lock.h"
#include "app/application.h"
#include "app/command.h"
#include "app/device_profile.h"
#include "base/files.h"
#include "base/log.h"
#include "base/version.h"
#include "config/pin_hash.h"
#include "config/venue_settings.h"
#include "model/kiosk_lock.h"
#include "net/http.h"
#include "net/local_address.h"
#include "platform/host.h"
#include "queries/device.h"

namespace tessaron::app {
namespace {

constexpr const char* door_file_name = "kiosk-door.json";

// Commands here call this first, so a device of another role is turned away before the lock, the
// shell or the door file is touched. A device without a profile counts as no kiosk.
Result<DeviceProfile> require_kiosk_device(Call& call) {
  auto profile = load_device_profile(call.data_directory());
  if (!profile || device_role(profile->role) != DeviceRole::Kiosk)
    return failed("this device is not a kiosk");
  return *std::move(profile);
}

KioskLock& kiosk_lock_of(Call& call) {
  return call.application().services().kiosk_lock;
}

// The grant is measured against the clock at each call, so a menu that was opened earlier does not
// by itself allow a later action.
Result<> require_open_grant(Call& call) {
  if (!kiosk_lock_of(call).grant_open(call.clock().now())) {
    return failed("the maintenance code has not been entered");
  }
  return {};
}

/// A missing or unreadable file counts as no misses and no shut time.
DoorFile read_door_file(const fs::path& file) {
  const auto text = read_file(file);
  if (!text) return {};
  auto door = json::from_text<DoorFile>(*text);
  if (!door) {
    // Damaged content is logged and then treated like a missing file, so a broken file cannot keep
    // the menu shut for good. The next recorded try replaces it.
    log::warn("{} does not read, so it counts as no misses: {}", door_file_name, door.error().message);
    return {};
  }
  return *std::move(door);
}

// Fractions of a second are cut off, so 1000.9 becomes 1000. The door file holds whole seconds
// since the clock's epoch, which keep their meaning across a restart of the application.
i64 unix_seconds(Instant time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

/// The try's verdict on the door as it was read, and what the file is to hold afterwards.
std::pair<DoorOutcome, DoorFile> try_door(DoorFile door, i64 now, const std::optional<std::string>& stored,
                                          std::string_view code) {
  // A shut door is judged before the code, so even the right code is refused and no miss is added.
  // With a shut time of 1000, a try at 940 is told 60 seconds, and a try at exactly 1000 goes
  // through to the code.
  if (door.shut_until_unix && *door.shut_until_unix > now) {
    // The difference is capped before it is narrowed, because a shut time far ahead would
    // otherwise wrap to a short wait.
    const auto left = std::min<i64>(*door.shut_until_unix - now, std::numeric_limits<u32>::max());
    return {DoorShut{.seconds_left = static_cast<u32>(left)}, door};
  }
  // With no code set there is nothing to guess, so the try is not counted as a miss and the door
  // file keeps its content.
  if (!stored || stored->empty()) return {DoorNoCode{}, door};
  // Success hands back a fresh DoorFile, which clears the misses and the shut time together.
  if (config::verify_kiosk_maintenance_code(*stored, code)) return {DoorOpened{}, DoorFile{}};

  // The count stops at its maximum, since wrapping round to 0 would make the door forget its
  // misses.
  if (door.misses < std::numeric_limits<u32>::max()) ++door.misses;
  const auto lockout = door_lockout_seconds(door.misses);
  // A lockout of 0 means that the door stays open to further tries, and it is stored as no shut
  // time. If the lockout were 30 at time 1000, the file would hold 1030 and the next try would be
  // possible from then on.
  door.shut_until_unix = lockout ? std::optional(now + lockout) : std::nullopt;
  return {DoorWrong{.shut_for_secs = lockout ? std::optional(lockout) : std::nullopt}, door};
}

Result<DoorOutcome> kiosk_door_open(Call& call, const std::string& code) {
  TRY(require_kiosk_device(call));
  const auto stored =
      TRY(call.read([](db::Connection& db) { return config::read(db, settings::kiosk_maintenance_code); }));

  // One try at a time from reading the count to writing it, so that no miss is lost to another try.
  auto& lock = kiosk_lock_of(call);
  const std::lock_guard turn(lock.door_turn());
  const auto file = call.data_directory() / door_file_name;
  const auto now = call.clock().now();
  auto [outcome, door] = try_door(read_door_file(file), unix_seconds(now), stored, code);
  // The attempt is recorded before the grant is opened or the verdict is told. If the write fails,
  // even the right code opens nothing, so nobody can go on guessing without being counted.
  if (const auto written = write_file_atomically(file, json::to_text(door)); !written) {
    return failed("could not record the attempt: {}", written.error().message);
  }
  // The grant starts from the same instant that the door was judged by, and is opened while the
  // turn is still held.
  if (std::holds_alternative<DoorOpened>(outcome)) lock.open_grant(now);
  return outcome;
}
SLOW_COMMAND(kiosk_door_open, "code",
             "Tries the maintenance code typed on the kiosk. Right opens the menu for ten minutes; from the "
             "fifth miss in a row the door stays shut for a while, longer with each miss.");

Result<> kiosk_power(Call& call, KioskPower action) {
  TRY(require_kiosk_device(call));
  TRY(require_open_grant(call));
  switch (action) {
    case KioskPower::RestartApp: call.shell().restart(); return {};
    case KioskPower::RestartDevice: return call.shell().ask_for_power(platform::PowerAction::Reboot);
    case KioskPower::ShutDown: return call.shell().ask_for_power(platform::PowerAction::PowerOff);
  }
  // Each named action returns inside the switch; this line satisfies the function's return type
  // for a value outside the enumerators.
  return {};
}
SLOW_COMMAND(
    kiosk_power, "action",
    "Restarts the application, or asks the system (systemctl) to restart or switch off the device as "
    "the signed-in user. Needs the maintenance code; a refusal by the system says so.");

Result<> kiosk_lock_engage(Call& call) {
  TRY(require_kiosk_device(call));
  // Locking needs no maintenance grant, unlike leaving. The lock is engaged before the window
  // changes, so close requests are refused from the start.
  kiosk_lock_of(call).engage();
  call.shell().set_fullscreen(call.window(), true);
  call.shell().set_kept_above(call.window(), true);
  return {};
}
SHELL_SERVICE(kiosk_lock_engage, "",
              "Locks the kiosk's window: full screen, above every other, a request to close it refused. Ends "
              "any open maintenance grant.");

Result<> kiosk_leave(Call& call) {
  TRY(require_kiosk_device(call));
  // The grant has to be checked before the release, because the steps below give up the lock and
  // the window's cover without asking again.
  TRY(require_open_grant(call));
  kiosk_lock_of(call).release();
  call.shell().set_kept_above(call.window(), false);
  call.shell().set_fullscreen(call.window(), false);
  return {};
}
SHELL_SERVICE(kiosk_leave, "",
              "Leaves kiosk mode: the window unlocked and windowed, so that the system's own settings can be "
              "reached. Needs the maintenance code.");

/// The address this device reaches its master from; none without a master address or a route to it.
std::optional<std::string> local_address_of(const DeviceProfile& profile) {
  if (!profile.master_url) return std::nullopt;
  const auto url = net::parse_url(*profile.master_url);
  // An address that does not parse, or that has no host, gives no local address instead of failing
  // the whole command.
  if (!url || url->host.empty()) return std::nullopt;
  return net::local_address_towards(url->host, url->port);
}

Result<KioskDeviceFacts> kiosk_device_facts(Call& call) {
  const auto profile = TRY(require_kiosk_device(call));
  std::optional<std::string> name;
  if (profile.device_id) {
    name = TRY(
        call.read([&](db::Connection& db) { return queries::device_name_by_id(db, *profile.device_id); }));
  }
  // The name in the database wins over the one in the profile, which serves when the device has no
  // id or the database knows no name for it. A failed read ends the command and does not fall
  // back.
  return KioskDeviceFacts{
      .name = name ? name : profile.device_name,
      .app_version = std::string(app_version()),
      .platform = platform::host_platform_name,
      .local_address = local_address_of(profile),
  };
}
SLOW_COMMAND(kiosk_device_facts, "", "What the kiosk's maintenance menu shows about this device.");

}  // namespace
}  // namespace tessaron::app
