#pragma once

#include "json/record.h"

/// Who a device is to its venue, and who acts where no person does. Both are spelled by their wire names in
/// the device registry, in device.json, in pairing requests and in a command's `staff_id`.
namespace tessaron {

/// Each decides what the device may send and what it is sent.
enum class DeviceRole { Master, Terminal, Kds, Display, Kiosk, Agent };
WIRE_NAMES(DeviceRole, "master", "terminal", "kds", "display", "kiosk", "agent");

/// Whether a person signs in on a device of the role. A kiosk serves guests, a kitchen screen acts as the
/// kitchen and a customer display only shows; none of them may say that someone is present.
constexpr bool signs_in_staff(DeviceRole role) {
  return role == DeviceRole::Master || role == DeviceRole::Terminal;
}

/// None for a role that this build does not know, the empty one included.
constexpr std::optional<DeviceRole> device_role(std::string_view name) {
  return json::from_wire_name<DeviceRole>(name);
}

/// The device id that the master signs the events of its own changes with, in place of its id.
inline constexpr std::string_view master_signature = json::wire_name(DeviceRole::Master);

/// The actors that are not people. A command or an event names one of them, or a member of staff, as its
/// `staff_id`; no staff id may be one of these.
enum class DeviceActor {
  Kitchen,  ///< The kitchen screens, which sign in nobody.
  Kiosk,    ///< A guest at a kiosk. The master stamps it on a kiosk's commands; nobody may claim it.
  System,   ///< Changes that no person signs, such as a pull from the back office. It sends no commands.
  Intake,   ///< The master's own service for the orders of delivery platforms.
};
WIRE_NAMES(DeviceActor, "kds", "kiosk", "system", "intake-bridge");

/// None for a person.
constexpr std::optional<DeviceActor> device_actor(std::string_view staff_id) {
  return json::from_wire_name<DeviceActor>(staff_id);
}

constexpr bool is_actor(std::string_view staff_id, DeviceActor actor) {
  return device_actor(staff_id) == actor;
}

}  // namespace tessaron
