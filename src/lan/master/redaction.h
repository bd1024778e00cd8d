#pragma once

#include "model/device_role.h"
#include "model/envelope.h"
#include "model/reference_data.h"

/// What each role of device is not sent. A kiosk and a customer display stand where guests see them, and a
/// kitchen screen shows only what the kitchen cooks, so none of them holds anything about guests or any cost:
/// the events and tables of guests, purchasing and costing, whose declarations are marked `personal` or
/// `cost` as a whole, not at all, and of the rest not the fields so marked. A kitchen screen keeps what is
/// marked `kitchen` besides: the platform orders, with their customer's name and note but nothing of
/// `contact`. Secrets, marked `secret`, go only to terminals, which need them should they become the master.
namespace tessaron::lan {

/// An event that is withheld keeps its place in the log, so that the device sees no gap.
Event redact_event_for_device(DeviceRole role, Event event);
std::vector<Event> redact_events_for_device(DeviceRole role, std::vector<Event> events);

void redact_reference_data(DeviceRole role, ReferenceData& data);

/// Whether a snapshot carries the table without its rows.
bool withholds_table(DeviceRole role, std::string_view table);

/// Whether a snapshot carries null in place of the column's values.
bool withholds_column(DeviceRole role, std::string_view table, std::string_view column);

/// What the column holds as JSON text, where a snapshot for the role takes what is withheld out of it.
const json::Type* withholds_inside_column(DeviceRole role, std::string_view table, std::string_view column);

/// The column's text as a snapshot for the role carries it. For a role that `withholds_inside_column`.
std::string redact_column_text(DeviceRole role, const json::Type& type, std::string_view text);

}  // namespace tessaron::lan
