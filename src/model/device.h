#pragma once

#include "json/record.h"
#include "model/device_role.h"

/// The venue's devices: the registry's rows, who is connected, and the events that tell of both.
namespace tessaron {

struct DeviceLastAction {
  RECORD(DeviceLastAction, "The newest event that a device wrote. The screen puts its type into words.");
  FIELD(std::string, at, column("created_at"));
  FIELD(std::string, event_type, column("type"));
  FIELD(std::string, staff_id, column("actor_staff_id"));
};

struct DeviceView {
  RECORD(DeviceView, "One row of the device registry. It carries neither the token's hash nor liveness.");
  FIELD(std::string, id);
  FIELD(std::string, name);
  // Text, not a DeviceRole: the registry keeps the roles of newer builds too.
  FIELD(std::string, role);
  FIELD(bool, active);
  FIELD(std::optional<std::string>, last_seen_at);
  FIELD(std::optional<std::string>, app_version);
  FIELD(std::optional<std::string>, platform, "The operating system, as reported at pairing.");
  FIELD(std::optional<std::string>, actor_staff_id, sparse,
        "Whom an assistant acts as; no other role has one.");
  FIELD(std::optional<std::string>, model, "Maker and model of a tablet, or the computer's name.");
  FIELD(std::optional<DeviceLastAction>, last_action, no_column,
        "Null on a device that has never written an event.");
};

struct ConnectedDevice {
  RECORD(ConnectedDevice, "A device that holds an event stream to the master right now. Never stored.");
  FIELD(std::string, device_id);
  FIELD(std::string, address, "The peer's host, without its port.");
  FIELD(std::optional<std::string>, app_version, "The build that it runs now.");
  FIELD(std::optional<std::string>, staff_id, "Who is signed in on it. Nothing is authorised by this.");
  FIELD(std::optional<std::string>, signed_in_at, "When the master first heard of that person.");
  FIELD(std::optional<i64>, stopped_at_seq, omit_absent,
        "The event that its build cannot apply, where it waits for its update; null while it follows.");
};

/// Of the three events below.
struct DeviceIdentityPayload {
  RECORD(DeviceIdentityPayload);
  FIELD(std::string, device_id, column("id"));
  FIELD(std::string, name);
  // Text, not a DeviceRole: the registry keeps the roles of newer builds too.
  FIELD(std::string, role);
};

inline constexpr std::string_view device_paired_type = "device.paired";
inline constexpr std::string_view device_revoked_type = "device.revoked";
inline constexpr std::string_view device_forgotten_type = "device.forgotten";

/// What the type of every event of the registry starts with, including those of a newer master.
inline constexpr std::string_view device_event_family = "device.";

struct DeviceRenamedPayload {
  static constexpr std::string_view type = "device.renamed";
  RECORD(DeviceRenamedPayload);
  FIELD(std::string, device_id);
  FIELD(std::string, name);
  FIELD(std::string, previous_name);
  // Text, not a DeviceRole: the registry keeps the roles of newer builds too.
  FIELD(std::string, role);
};

struct DeviceStartedPayload {
  static constexpr std::string_view type = "device.started";
  RECORD(DeviceStartedPayload);
  FIELD(std::string, device_id);
  FIELD(DeviceRole, role);
  FIELD(std::string, app_version);
};

/// What a kiosk is sent in place of an event that it may not see: the type and the order go, and so does all
/// of the payload.
struct WithheldPayload {
  static constexpr std::string_view type = "withheld";
  RECORD(WithheldPayload);
};

}  // namespace tessaron
