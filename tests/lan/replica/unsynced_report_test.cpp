/*
 * Checks the full text of the unsynced orders report for five lost events, so a change in wording,
 * spacing or grouping fails the comparison. The events go in as one mixed list and come out
 * grouped by order.
 */
#include "lan/replica/unsynced_report.h"

#include "support/support.h"

namespace tessaron::test {
namespace {

// The payload is given as JSON text and parsed here. The default time is the one the report shows
// as 14:03:59.
Event lost(std::optional<std::string> order_id, const std::string& type, std::string_view payload,
           const std::string& created_at = "2026-03-01T14:03:59.120Z") {
  return {.type = type, .order_id = order_id, .payload = parsed(payload), .created_at = created_at};
}

TEST(UnsyncedReport, TellsTheLostEventsOrderByOrder) {
  // Groups stand in the order of their first event: B, then the event without an order, then A.
  // B's later events join its first group.
  const std::vector<Event> events{
      lost("B", "order.opened", R"({"orderType":"dine_in","tableId":"T4","openedByStaffId":"s-1"})"),
      lost(std::nullopt, "cash.moved", R"({"amountMinor":5})", "yesterday"),
      lost("A", "item.added", "null"),
      lost("B", "item.modifiers_changed",
           R"({"modifiers":[{"name":"Oat milk"},{"name":"Sugar","kind":"remove"}],"lineTotalMinor":700})"),
      lost("B", "order.transferred", R"({"fromStaffId":"s-1","toStaffId":"s-2","reason":"break"})"),
  };
  // The pair fills in the epoch and the seq of the heading. The time "yesterday" is printed as it
  // stands, and a null payload reads as zeros.
  EXPECT_EQ(lan::unsynced_orders_report(events, {2, 40}), R"(UNSYNCED ORDERS REPORT
Lost writes from this device (old master), epoch 2, after seq 40.
These events were accepted here during the partition and were NEVER applied by the new master.
Re-key what still matters on the new master; this file is the only record.
5 event(s) total.

── Order B ──
  14:03:59  order.opened         dine_in table T4 (by s-1)
  14:03:59  item.modifiers_changed options → Oat milk, NO Sugar, line 700m
  14:03:59  order.transferred    handed over s-1 → s-2 (break)

── Venue-level events ──
  yesterday  cash.moved           {"amountMinor":5}

── Order A ──
  14:03:59  item.added           0×  = 0m

)");
}

}  // namespace
}  // namespace tessaron::test
