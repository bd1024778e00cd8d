#include "lan/replica/offline_buffer.h"

#include <algorithm>

#include "base/money.h"
#include "config/catalog_item.h"
#include "json/json.h"
#include "lan/replica/exchange.h"
#include "model/kitchen.h"
#include "model/line.h"
#include "model/order.h"

namespace tessaron::lan {
namespace {

constexpr std::string_view local_id_prefix = "offline-";

struct BufferedRow {
  RECORD(BufferedRow);
  FIELD(std::string, local_order_id);
  FIELD(std::string, command);
  FIELD(std::string, status);
  FIELD(std::optional<std::string>, error);
};

OfflineItemView item_view(db::Connection& db, const json::Value& payload) {
  const auto item_id = payload["catalogItemId"].string_or();
  const auto listed = config::load_catalog_item(db, payload["brand"].string_or(), item_id);
  const i64 qty = payload["qty"].integer().value_or(1);
  const i64 unit_price_minor = payload["unitPriceMinor"].integer().value_or(0);

  i128 each_minor = unit_price_minor;
  for (const auto& modifier : payload["modifiers"].elements()) {
    each_minor += modifier["priceDeltaMinor"].integer().value_or(0);
  }
  return {.name = listed && listed->item ? listed->item->name : item_id,
          .qty = qty,
          .unit_price_minor = unit_price_minor,
          .line_total_minor = saturate(i128{qty} * saturate(each_minor))};
}

void add_outcome(OfflineOrderView& order, const BufferedRow& row) {
  if (row.status == "rejected") order.status = OfflineStatus::Rejected;
  if (row.status == "pending" && order.status != OfflineStatus::Rejected)
    order.status = OfflineStatus::Pending;
  if (row.error) order.errors.push_back(*row.error);
}

void add_command(db::Connection& db, OfflineOrderView& order, const Command& command) {
  if (command.type == OrderOpenPayload::type) {
    order.table_id = text_of(command.payload["tableId"]);
    order.tab_name = text_of(command.payload["tabName"]);
  } else if (command.type == OrderSendPayload::type) {
    order.sent_to_kitchen = true;
  } else if (command.type == ItemAddPayload::type) {
    order.items.push_back(item_view(db, command.payload));
  }
}

OfflineOrderView& view_of(std::vector<OfflineOrderView>& orders, const std::string& local_order_id) {
  const auto known = std::ranges::find(orders, local_order_id, &OfflineOrderView::local_order_id);
  if (known != orders.end()) return *known;
  return orders.emplace_back(
      OfflineOrderView{.local_order_id = local_order_id, .status = OfflineStatus::Replayed});
}

}  // namespace

std::optional<std::string> local_order_id_of(const Command& command) {
  const auto order_id = text_of(command.payload["orderId"]);
  if (command.type == OrderOpenPayload::type)
    return order_id.value_or(std::string(local_id_prefix) + command.command_id);

  const bool continues_an_order =
      command.type == ItemAddPayload::type || command.type == OrderSendPayload::type;
  return continues_an_order && order_id && order_id->starts_with(local_id_prefix) ? order_id : std::nullopt;
}

Result<> enqueue_offline_command(db::Connection& db, std::string_view local_order_id, const Command& command,
                                 Instant now) {
  return db.run(R"sql(
      INSERT INTO offline_commands (local_order_id, command, created_at)
      SELECT ?1, ?2, ?3
       WHERE NOT EXISTS (SELECT 1 FROM offline_commands
                          WHERE local_order_id = ?1
                            AND iif(json_valid(command), json_extract(command, '$.commandId'), NULL) = ?4))sql",
                local_order_id, json::to_text(command), timestamp(now), command.command_id);
}

Result<bool> order_is_waiting(db::Connection& db, std::string_view local_order_id) {
  return db.exists("SELECT 1 FROM offline_commands WHERE local_order_id = ?1 AND status = 'pending'",
                   local_order_id);
}

Result<bool> has_unreplayed_commands(db::Connection& db) {
  return db.exists("SELECT 1 FROM offline_commands WHERE status IN ('pending', 'rejected')");
}

Result<std::vector<OfflineOrderView>> offline_order_views(db::Connection& db) {
  const auto rows = TRY(db.all<BufferedRow>(R"sql(
      SELECT local_order_id, command, status, error FROM offline_commands
       WHERE local_order_id IN (SELECT local_order_id FROM offline_commands
                                 WHERE status IN ('pending', 'rejected'))
       ORDER BY seq)sql"));

  std::vector<OfflineOrderView> orders;
  for (const auto& row : rows) {
    const auto command = json::from_text<Command>(row.command);
    if (!command) continue;
    auto& order = view_of(orders, row.local_order_id);
    add_outcome(order, row);
    add_command(db, order, *command);
  }
  std::erase_if(orders, [](const auto& order) { return order.status == OfflineStatus::Replayed; });
  return orders;
}

Result<> discard_offline_order(db::Connection& db, std::string_view local_order_id) {
  return db.run("DELETE FROM offline_commands WHERE local_order_id = ?1", local_order_id);
}

}  // namespace tessaron::lan
