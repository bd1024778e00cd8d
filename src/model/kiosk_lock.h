#pragma once

#include "json/record.h"

/// What the kiosk's locked window, its maintenance door and its own menu exchange with the front end.
namespace tessaron {

struct DoorOpened {
  RECORD(DoorOpened, "The code was right; the maintenance menu may open for ten minutes.");
};

struct DoorWrong {
  RECORD(DoorWrong, "The code was wrong.");
  FIELD(std::optional<u32>, shut_for_secs,
        "Set when this miss shut the door: the seconds it now stays shut. Null when it did not.");
};

struct DoorShut {
  RECORD(DoorShut, "The door is shut from earlier misses, and the code was not compared at all.");
  FIELD(u32, seconds_left, "Until the door takes a code again.");
};

struct DoorNoCode {
  RECORD(DoorNoCode, "No maintenance code is set on the master: the door opens nothing.");
};

/// What the numpad hears back.
struct DoorOutcome : std::variant<DoorOpened, DoorWrong, DoorShut, DoorNoCode> {
  TAGGED_UNION(DoorOutcome, "kind", "opened", "wrong", "shut", "noCode");
};
TYPE_DOC(DoorOutcome, "What the numpad hears back.");

enum class KioskPower { RestartApp, RestartDevice, ShutDown };
WIRE_NAMES(KioskPower, "restart_app", "restart_device", "shut_down");

struct KioskDeviceFacts {
  RECORD(KioskDeviceFacts, "What the maintenance menu shows about this device.");
  FIELD(std::optional<std::string>, name,
        "The name the master's device registry holds, which a rename or the 2 of \"Kiosk 2\" may have moved "
        "away from the name typed here; null when no name is known.");
  FIELD(std::string, app_version, "The version of the application running here.");
  FIELD(std::string, platform, "The operating system, as a lower-case word: \"linux\".");
  FIELD(std::optional<std::string>, local_address,
        "The address from which this device reaches its master; null without a master address or a route.");
};

/// kiosk-door.json: the misses in a row since the last right code, and until when the door stays shut. It
/// outlives a restart, so that a restart lifts no lock-out.
struct DoorFile {
  RECORD(DoorFile, sparse, "The maintenance door's count of misses.");
  FIELD(u32, misses);
  FIELD(std::optional<i64>, shut_until_unix, "Seconds since 1970, UTC.");
};

}  // namespace tessaron
