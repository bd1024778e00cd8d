#include "lan/master/redaction.h"

#include "json/json.h"
#include "lan/master/kiosk_catalog.h"
#include "model/check.h"
#include "model/device.h"
#include "model/order.h"
#include "model/order_customer.h"

namespace tessaron::lan {
namespace {

using Names = std::initializer_list<std::string_view>;

const Names withheld_event_families = {"customer.", "reservation.", "external_order.", "costing.",
                                       "purchasing."};
const Names cost_keys = {"costMinor",     "costMilli",     "unitCostMinor",
                         "unitCostMilli", "packCostMinor", "lineCosts"};
const Names withheld_tables = {"customers",         "reservations",    "external_orders",
                               "purchase_receipts", "purchase_orders", "purchasing_suppliers"};
const Names withheld_columns = {
    "orders.customer_id",     "orders.customer_display_name", "orders.customer_group_id",
    "orders.customer_note",   "checks.customer_id",           "checks.customer_display_name",
    "order_items.cost_minor", "stock_units.cost_milli",       "stock_movements.unit_cost_minor"};

bool contains(Names names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

void erase_at_any_depth(json::Value& value, Names keys) {
  if (auto* elements = value.array()) {
    for (auto& element : *elements) erase_at_any_depth(element, keys);
  } else if (auto* members = value.object()) {
    for (const auto key : keys) value.erase(key);
    for (auto& [key, member] : *members) erase_at_any_depth(member, keys);
  }
}

/// For a key that the payload cannot be read without.
void blank(json::Value& payload, std::string_view key) {
  if (auto* member = payload.find(key)) *member = "";
}

void remove_customer_details(Event& event) {
  auto& payload = event.payload;
  if (event.type == OrderSplitEventPayload::type) {
    erase_at_any_depth(payload, {"customerId", "customerDisplayName"});
  } else if (event.type == OrderOpenedPayload::type) {
    erase_at_any_depth(payload, {"customerNote"});
  } else if (event.type == OrderCustomerClearedPayload::type) {
    blank(payload, "customerId");
  } else if (event.type == OrderCustomerAssignedPayload::type) {
    blank(payload, "customerId");
    blank(payload, "displayName");
    erase_at_any_depth(payload, {"groupId", "legalName", "legalNameIntl", "idNumber"});
  }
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
  for (auto& member : data.staff) member.pin_hash.reset();
  for (auto& device : data.devices) device.lan_token_hash.reset();
  std::erase_if(data.venue_config, [](const VenueConfigRow& row) { return row.first == "fiscal.device"; });
  for (auto& [key, value] : data.venue_config) {
    if (key == "payments.terminals") value = card_terminals_without_settings(value);
  }
}

void remove_catalog_costs(ReferenceData& data) {
  for (auto& catalog : data.catalog_cache) catalog.payload = kiosk_catalog_document(catalog.payload);
  for (auto& [key, value] : data.venue_config) {
    if (key == "catalog.local" || key == "catalog.local.preserved") value = kiosk_catalog_document(value);
  }
}

}  // namespace

Event redact_event_for_device(DeviceRole role, Event event) {
  if (role != DeviceRole::Kiosk) return event;
  const auto is_its_family = [&](std::string_view family) { return event.type.starts_with(family); };
  if (std::ranges::any_of(withheld_event_families, is_its_family)) {
    event.type = WithheldPayload::type;
    event.order_id.reset();
    event.payload = json::Object{};
    return event;
  }
  remove_customer_details(event);
  erase_at_any_depth(event.payload, cost_keys);
  return event;
}

std::vector<Event> redact_events_for_device(DeviceRole role, std::vector<Event> events) {
  for (auto& event : events) event = redact_event_for_device(role, std::move(event));
  return events;
}

void redact_reference_data(DeviceRole role, ReferenceData& data) {
  if (role != DeviceRole::Terminal) remove_secrets(data);
  if (role == DeviceRole::Kiosk) remove_catalog_costs(data);
}

bool withholds_table(DeviceRole role, std::string_view table) {
  return role == DeviceRole::Kiosk && contains(withheld_tables, table);
}

bool withholds_column(DeviceRole role, std::string_view table, std::string_view column) {
  return role == DeviceRole::Kiosk && contains(withheld_columns, fmt::format("{}.{}", table, column));
}

}  // namespace tessaron::lan
