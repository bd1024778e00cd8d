/*
 * Keeps commands as JSON rows in `offline_commands` and folds those rows back into one view per
 * order. `local_order_id_of` gives the id that groups an order's rows, and the other functions
 * take that id as their key. Statuses are only read here: the insert leaves them to the table's
 * defaults, and the replay moves them on.
 */
#include "lan/replica/offline_buffer.h"

#include <algorithm>

#include "base/money.h"
#include "config/catalog_item.h"
#include "json/json.h"
#include "model/kitchen.h"
#include "model/line.h"
#include "model/order.h"

namespace tessaron::lan {
namespace {

constexpr std::string_view local_id_prefix = "offline-";

// What the list reads of the payloads that it keeps, under their keys. Nothing here was checked, so a value
// that does not read is left out, and the rest still shows.

/// Of every kept payload but an opening's.
struct BufferedOrderRef {
  RECORD(BufferedOrderRef, lenient);
  FIELD(std::optional<std::string>, order_id);
};

/// Of `OrderOpenPayload`.
struct BufferedOpening {
  RECORD(BufferedOpening, lenient);
  FIELD(OrderSeating, seating, flatten);
};

struct BufferedModifier {
  RECORD(BufferedModifier, lenient);
  FIELD(std::optional<i64>, price_delta_minor);
};

/// Of `ItemAddPayload`.
struct BufferedLine {
  RECORD(BufferedLine, lenient);
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<i64>, qty);
  FIELD(std::optional<i64>, unit_price_minor);
  FIELD(std::optional<std::vector<BufferedModifier>>, modifiers);
};

/// What reads of the payload, or nothing of it.
template <class Shape>
Shape read_kept(const Command& command) {
  return json::from_value<Shape>(command.payload).value_or(Shape{});
}

OfflineItemView item_view(db::Connection& db, const BufferedLine& line) {
  const auto item_id = line.catalog_item_id.value_or("");
  const auto listed = config::load_catalog_item(db, line.brand.value_or(""), item_id);
  const i64 qty = line.qty.value_or(1);
  const i64 unit_price_minor = line.unit_price_minor.value_or(0);

  // The sum is wide so that a price plus its deltas cannot overflow 64 bits, and it is narrowed
  // before it is multiplied by the quantity. A price of 500 with deltas 50 and -20 and a quantity
  // of 2 gives 530 each and 1060 in total, while `unit_price_minor` stays 500.
  i128 each_minor = unit_price_minor;
  for (const auto& modifier : line.modifiers.value_or(std::vector<BufferedModifier>{})) {
    each_minor += modifier.price_delta_minor.value_or(0);
  }
  // An item that the catalog does not yield still gets its line, with the item's id in place of
  // the name.
  return {.name = listed && listed->item ? listed->item->name : item_id,
          .qty = qty,
          .unit_price_minor = unit_price_minor,
          .line_total_minor = saturate(i128{qty} * saturate(each_minor))};
}

// The graver status wins whatever the order of the rows: Rejected sticks, Pending replaces only
// Replayed. Rows that are Replayed, Rejected and Pending make a Rejected order.
void add_outcome(OfflineOrderView& order, const OfflineCommandRow& row) {
  if (row.status == OfflineStatus::Rejected) order.status = OfflineStatus::Rejected;
  if (row.status == OfflineStatus::Pending && order.status != OfflineStatus::Rejected)
    order.status = OfflineStatus::Pending;
  if (row.error) order.errors.push_back(*row.error);
}

// The row's status plays no part, so lines that the master has taken or refused are listed beside
// those that wait.
void add_command(db::Connection& db, OfflineOrderView& order, const Command& command) {
  if (command.type == OrderOpenPayload::type) {
    auto seating = read_kept<BufferedOpening>(command).seating;
    order.table_id = std::move(seating.table_id);
    order.tab_name = std::move(seating.tab_name);
  } else if (command.type == OrderSendPayload::type) {
    order.sent_to_kitchen = true;
  } else if (command.type == ItemAddPayload::type) {
    order.items.push_back(item_view(db, read_kept<BufferedLine>(command)));
  }
}

// The reference holds only until the next order is appended, so it must not be kept across rows. A
// new view starts as Replayed, the lowest status, which `add_outcome` can then raise.
OfflineOrderView& view_of(std::vector<OfflineOrderView>& orders, const std::string& local_order_id) {
  const auto known = std::ranges::find(orders, local_order_id, &OfflineOrderView::local_order_id);
  if (known != orders.end()) return *known;
  return orders.emplace_back(
      OfflineOrderView{.local_order_id = local_order_id, .status = OfflineStatus::Replayed});
}

}  // namespace

// An opening without an order id and with command id `c1` waits under `offline-c1`. A line or a
// firing may wait only if its order id carries the prefix, which marks an order opened offline.
std::optional<std::string> local_order_id_of(const Command& command) {
  const auto order_id = read_kept<BufferedOrderRef>(command).order_id;
  if (command.type == OrderOpenPayload::type)
    return order_id.value_or(std::string(local_id_prefix) + command.command_id);

  const bool continues_an_order =
      command.type == ItemAddPayload::type || command.type == OrderSendPayload::type;
  return continues_an_order && order_id && order_id->starts_with(local_id_prefix) ? order_id : std::nullopt;
}

Result<> enqueue_offline_command(db::Connection& db, std::string_view local_order_id, const Command& command,
                                 Instant now) {
  // Not `insert_if_new`: the command's id lives inside its JSON, so no key of the table holds it, and the
  // statement looks for it itself.
  return db.run(R"sql(
      INSERT INTO offline_commands (local_order_id, command, created_at)
      SELECT ?1, ?2, ?3
       WHERE NOT EXISTS (SELECT 1 FROM offline_commands
                          WHERE local_order_id = ?1
                            AND iif(json_valid(command), json_extract(command, '$.commandId'), NULL) = ?4))sql",
                local_order_id, json::to_text(command), timestamp(now), command.command_id);
}

// Refused commands do not count here, unlike in `has_unreplayed_commands`.
Result<bool> order_is_waiting(db::Connection& db, std::string_view local_order_id) {
  return db.exists("SELECT 1 FROM offline_commands WHERE local_order_id = ?1 AND status = ?2", local_order_id,
                   OfflineStatus::Pending);
}

Result<bool> has_unreplayed_commands(db::Connection& db) {
  return db.exists("SELECT 1 FROM offline_commands WHERE status IN (?1, ?2)", OfflineStatus::Pending,
                   OfflineStatus::Rejected);
}

Result<std::vector<OfflineOrderView>> offline_order_views(db::Connection& db) {
  // The inner query picks orders with an unsettled row, but all their rows are read, since the
  // table and earlier lines may stand in rows already replayed.
  const auto rows = TRY(db.select<OfflineCommandRow>(R"sql(
      FROM offline_commands
     WHERE local_order_id IN (SELECT local_order_id FROM offline_commands WHERE status IN (?1, ?2))
     ORDER BY seq)sql",
                                                     OfflineStatus::Pending, OfflineStatus::Rejected));

  std::vector<OfflineOrderView> orders;
  for (const auto& row : rows) {
    const auto command = json::from_text<Command>(row.command);
    // An unreadable row adds neither its status nor its error to the view.
    if (!command) continue;
    auto& order = view_of(orders, row.local_order_id);
    add_outcome(order, row);
    add_command(db, order, *command);
  }
  // An order can still be Replayed here when its only unsettled rows were unreadable.
  std::erase_if(orders, [](const auto& order) { return order.status == OfflineStatus::Replayed; });
  return orders;
}

// Rows of every status go, including a replayed opening that holds the master's id for the order.
Result<> discard_offline_order(db::Connection& db, std::string_view local_order_id) {
  return db.run("DELETE FROM offline_commands WHERE local_order_id = ?1", local_order_id);
}

}  // namespace tessaron::lan
