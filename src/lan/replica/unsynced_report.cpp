/*
 * Turns the events that an old master logged after a cursor into a plain-text report, grouped by
 * order. One function reads the events from the log; the other takes them as a span and builds the
 * text, without touching the database. Each event becomes one line of time, type and summary, and
 * the groups stand in the order in which their first events come. Payloads are read leniently
 * throughout, so an odd event still gets its line instead of failing the report.
 */
#include "lan/replica/unsynced_report.h"

#include "base/text.h"
#include "json/json.h"
#include "model/discount.h"
#include "model/kitchen.h"
#include "model/line.h"
#include "model/order.h"
#include "projection/event_log.h"

namespace tessaron::lan {
namespace {

/// What the report reads of a `StampedModifier` of a lost event, which nothing checked: whatever of it reads.
struct ReportedModifier {
  RECORD(ReportedModifier, lenient);
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<ModifierKind>, kind);
};

std::string modifier_list(const json::Value& modifiers) {
  std::vector<std::string> labels;
  for (const auto& entry : modifiers.elements()) {
    // An entry that does not read still adds an empty label, so the list keeps its count. A
    // removal named Onion gives "NO Onion"; a modifier without a readable kind shows its bare
    // name.
    const auto modifier = json::from_value<ReportedModifier>(entry).value_or(ReportedModifier{});
    labels.push_back((modifier.kind == ModifierKind::Remove ? "NO " : "") + modifier.name.value_or(""));
  }
  return labels.empty() ? "as it comes" : join(labels, ", ");
}

std::string summary_of(const Event& event) {
  const auto& type = event.type;
  // Both readers fall back, to empty text or to 0, so a summary may show a 0 that the payload
  // never held.
  const auto text = [&](std::string_view key) { return event.payload[key].string_or(); };
  const auto number = [&](std::string_view key) { return event.payload[key].integer().value_or(0); };
  const auto reason = text("reason");
  const auto qty = number("qty");
  const auto amount = number("amountMinor");
  const auto line_total = number("lineTotalMinor");

  if (type == OrderOpenedPayload::type) {
    // A table wins over a tab name: tableId 5 gives "table 5", and the tab name is used only when
    // tableId is empty.
    const auto place = text("tableId").empty() ? text("tabName") : "table " + text("tableId");
    return fmt::format("{} {} (by {})", text("orderType"), place, text("openedByStaffId"));
  }
  if (type == OrderTransferredPayload::type) {
    const auto why = reason.empty() ? "" : " (" + reason + ")";
    return fmt::format("handed over {} → {}{}", text("fromStaffId"), text("toStaffId"), why);
  }
  if (type == ItemModifiersChangedPayload::type) {
    return fmt::format("options → {}, line {}m", modifier_list(event.payload["modifiers"]), line_total);
  }
  // Amounts are printed as the integers that the payload holds, with an m after them: 1250 reads
  // "1250m".
  if (type == ItemAddedPayload::type) return fmt::format("{}× {} = {}m", qty, text("name"), line_total);
  if (type == ItemRemovedPayload::type)
    return fmt::format("{}× {} removed before firing, -{}m", qty, text("name"), amount);
  if (type == ItemVoidedPayload::type)
    return fmt::format("{} voided ({}), -{}m", text("orderItemId"), reason, amount);
  if (type == ItemCompedPayload::type) return fmt::format("comped ({}), -{}m", reason, amount);
  if (type == ItemQtyChangedPayload::type) return fmt::format("qty → {}, line {}m", qty, line_total);
  if (type == DiscountAppliedPayload::type) return fmt::format("discount -{}m ({})", amount, reason);
  if (type == OrderClosedPayload::type) return fmt::format("closed, total {}m", number("totalMinor"));
  if (type == OrderVoidedPayload::type) return fmt::format("order voided ({})", reason);
  if (type == OrderWrittenOffPayload::type) return fmt::format("written off {}m ({})", amount, reason);
  if (type == TicketFiredPayload::type) return "fired to " + text("station");
  // A type without wording of its own is shown as its whole payload, so nothing in it is lost to
  // the reader.
  return event.payload.dump();
}

/// "14:03:59" of a time stamp, and anything else whole.
std::string time_of_day(const std::string& created_at) {
  // In "2031-05-04T14:03:59Z" the time takes up characters 11 to 18, so anything shorter than 19
  // bytes is returned whole.
  constexpr std::size_t start = 11;
  constexpr std::size_t length = 8;
  if (created_at.size() < start + length) return created_at;
  const auto time = created_at.substr(start, length);
  // The cut counts bytes, so in other text it could split a character; then the uncut text is
  // used.
  return find_invalid_utf8(time) ? created_at : time;
}

std::string heading_of(const std::optional<std::string>& order_id) {
  return order_id ? fmt::format("── Order {} ──\n", *order_id) : "── Venue-level events ──\n";
}

}  // namespace

Result<engine::Events> events_after_cursor(db::Connection& db, engine::LogPosition cursor) {
  // The largest i64 as the limit means that the report is not cut short.
  return projection::log_events_after(db, cursor.epoch, cursor.seq, std::numeric_limits<i64>::max());
}

std::string unsynced_orders_report(std::span<const Event> events, engine::LogPosition cursor) {
  std::vector<std::string> groups;
  std::map<std::optional<std::string>, std::size_t> group_of_order;
  for (const auto& event : events) {
    // The map holds indexes into `groups`. The size is taken before the heading is pushed, so it
    // is the new group's own index: orders A, B, A give 0, 1, 0. Events without an order share the
    // group under the empty key.
    const auto [entry, is_new] = group_of_order.try_emplace(event.order_id, groups.size());
    if (is_new) groups.push_back(heading_of(event.order_id));
    groups[entry->second] +=
        fmt::format("  {}  {:<20} {}\n", time_of_day(event.created_at), event.type, summary_of(event));
  }

  auto report = fmt::format(
      "UNSYNCED ORDERS REPORT\n"
      "Lost writes from this device (old master), epoch {}, after seq {}.\n"
      "These events were accepted here during the partition and were NEVER applied by the new master.\n"
      "Re-key what still matters on the new master; this file is the only record.\n"
      "{} event(s) total.\n\n",
      cursor.epoch, cursor.seq, events.size());
  for (const auto& group : groups) report += group + "\n";
  return report;
}

}  // namespace tessaron::lan
