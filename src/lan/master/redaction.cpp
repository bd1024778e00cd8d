#include "lan/master/redaction.h"

#include "config/venue_settings.h"
#include "json/json.h"
#include "lan/master/kiosk_catalog.h"
#include "model/device.h"
#include "queries/withheld_fields.h"

namespace tessaron::lan {
namespace {

using queries::Marks;

/// What a device of the role is not sent: the fields so marked, and the whole of a table or an event whose
/// declaration is. None of them is a terminal, the one device that a person signs in on to serve guests.
std::optional<Marks> withheld_from(DeviceRole role) {
  constexpr unsigned guests_and_costs = json::Personal | json::Contact | json::Cost;
  switch (role) {
    case DeviceRole::Master:
    case DeviceRole::Terminal: return std::nullopt;
    // It cooks platform orders and answers them, so it keeps their customer's name and note.
    case DeviceRole::Kds: return Marks(guests_and_costs, json::Kitchen);
    // They show an order's lines and totals, and nobody's details.
    case DeviceRole::Display:
    case DeviceRole::Kiosk:
    case DeviceRole::Agent: return Marks(guests_and_costs);
  }
  std::unreachable();
}

/// What stands in place of an event that a device does not get.
Event withheld(Event event) {
  event.type = WithheldPayload::type;
  event.order_id.reset();
  event.payload = json::Object{};
  return event;
}

/// Only a card terminal's driver knows which of its settings are secret, so all of them stay behind.
std::string card_terminals_without_settings(std::string_view text) {
  auto terminals = json::parse(text);
  if (!terminals || !terminals->array()) return "[]";
  for (auto& terminal : *terminals->array()) {
    if (auto* settings = terminal.find("settings")) *settings = json::Object{};
  }
  return terminals->dump();
}

void remove_secrets(ReferenceData& data) {
  queries::clear_marked_fields(data, json::Secret);
}

void remove_catalog_costs(ReferenceData& data) {
  for (auto& catalog : data.catalog_cache) catalog.payload = kiosk_catalog_document(catalog.payload);
}

bool receives_whole(DeviceRole role, config::Audience audience) {
  switch (audience) {
    case config::Audience::Everyone: return true;
    case config::Audience::Terminals: return role == DeviceRole::Terminal;
  }
  std::unreachable();
}

/// A setting reaches its audience whole, and the other devices without what its declaration withholds: none
/// when that is all of it.
std::optional<std::string> setting_as_seen_by(DeviceRole role, const VenueConfigRow& row) {
  const auto* setting = settings::find(row.first);
  if (!setting || receives_whole(role, setting->audience)) return row.second;
  switch (setting->withheld) {
    case config::Withheld::Whole: return std::nullopt;
    case config::Withheld::Costs: return kiosk_catalog_document(row.second);
    case config::Withheld::DriverSettings: return card_terminals_without_settings(row.second);
  }
  std::unreachable();
}

void redact_settings(DeviceRole role, std::vector<VenueConfigRow>& rows) {
  std::vector<VenueConfigRow> seen;
  for (const auto& row : rows) {
    if (auto value = setting_as_seen_by(role, row)) seen.emplace_back(row.first, *std::move(value));
  }
  rows = std::move(seen);
}

}  // namespace

Event redact_event_for_device(DeviceRole role, Event event) {
  const auto marks = withheld_from(role);
  if (!marks) return event;
  if (queries::is_marked_event(event.type, *marks)) return withheld(std::move(event));
  // A payload that no declaration describes could hold anything, so it goes whole.
  if (!queries::withhold_marked_fields(event, *marks)) return withheld(std::move(event));
  return event;
}

std::vector<Event> redact_events_for_device(DeviceRole role, std::vector<Event> events) {
  for (auto& event : events) event = redact_event_for_device(role, std::move(event));
  return events;
}

void redact_reference_data(DeviceRole role, ReferenceData& data) {
  if (role != DeviceRole::Terminal) remove_secrets(data);
  if (withheld_from(role)) remove_catalog_costs(data);
  redact_settings(role, data.venue_config);
}

bool withholds_table(DeviceRole role, std::string_view table) {
  const auto marks = withheld_from(role);
  return marks && queries::is_marked_table(table, *marks);
}

bool withholds_column(DeviceRole role, std::string_view table, std::string_view column) {
  const auto marks = withheld_from(role);
  return marks && queries::is_marked_column(table, column, *marks);
}

const json::Type* withholds_inside_column(DeviceRole role, std::string_view table, std::string_view column) {
  return withheld_from(role) ? queries::json_column_type(table, column) : nullptr;
}

std::string redact_column_text(DeviceRole role, const json::Type& type, std::string_view text) {
  auto value = json::parse(text);
  // Text that does not read as JSON may hold anything.
  if (!value) return "{}";
  queries::withhold_marked_fields(*value, type, *withheld_from(role));
  return value->dump();
}

}  // namespace tessaron::lan
