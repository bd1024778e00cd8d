/*
 * Turns a delivery as it was sent into the payload of the event that records it. receipt_of takes
 * the lines in turn: accept_line resolves the stock unit, checks serials and packs and settles the
 * unit cost, and the result is then tried on one shelf forecast shared by the whole delivery. The
 * first refusal ends it, so there is no receipt for part of a delivery.
 */
#include "engine/stock/goods_received.h"

#include "base/ids.h"
#include "engine/stock/stock_guards.h"
#include "model/stock_figures.h"

namespace tessaron::engine {
namespace {

/// Not every piece needs a serial.
Result<> check_serials(const InventoryReceiveLine& line) {
  if (line.goods.serials.empty()) return {};
  if (line.qty_milli % milli_per_whole != 0) return invariant("a serialled line is counted in whole pieces");
  // 3000 thousandths are 3 pieces, so up to 3 serials pass.
  if (std::ssize(line.goods.serials) > line.qty_milli / milli_per_whole)
    return invariant("more serials than pieces");
  return {};
}

Result<> check_pack(const InventoryReceiveLine& line) {
  // 24000 in packs of 6000 passes and 20000 does not. The test for less than 1 comes first and
  // keeps the remainder from dividing by zero.
  if (line.goods.pack_milli && (*line.goods.pack_milli < 1 || line.qty_milli % *line.goods.pack_milli != 0)) {
    return invariant("a line in packs is a whole number of packs");
  }
  if (!line.goods.pack_cost_minor) return {};
  if (!line.goods.pack_milli) return invariant("a pack cost needs the pack size it was paid for");
  if (*line.goods.pack_cost_minor < 0) return invariant("a pack cost cannot be negative");
  return {};
}

/// The line's own unit cost, or its share of the pack's. Where it gives both, they have to agree.
Result<std::optional<i64>> settled_unit_cost(const InventoryReceiveLine& line) {
  // Needs check_pack to have passed: a pack cost without a pack size would be dereferenced empty
  // further down.
  const auto cost_milli =
      delivered_cost_milli(line.goods.unit_cost_minor, line.goods.pack_milli, line.goods.pack_cost_minor);
  if (cost_milli) TRY(require_cost_in_range(*cost_milli));
  if (!line.goods.pack_cost_minor) return line.goods.unit_cost_minor;

  const auto share_minor = saturate(pack_share_minor(*line.goods.pack_cost_minor, *line.goods.pack_milli));
  if (line.goods.unit_cost_minor && *line.goods.unit_cost_minor != share_minor) {
    return invariant("the unit cost {} is not the pack cost's share {}", *line.goods.unit_cost_minor,
                     share_minor);
  }
  return share_minor;
}

Result<InventoryReceivedLine> accept_line(db::Connection& db, const InventoryReceiveLine& line) {
  if (line.qty_milli < 1) return invariant("received qty must be positive");
  const auto unit =
      TRY(resolve_line_unit(db, line.unit.stock_unit_id, line.unit.brand, line.unit.catalog_item_id));
  TRY(check_serials(line));
  TRY(check_pack(line));
  auto goods = line.goods;
  // The settled cost replaces the sent one, so a line that gave just a pack cost still carries a
  // unit cost.
  goods.unit_cost_minor = TRY(settled_unit_cost(line));
  return InventoryReceivedLine{
      .movement_id = new_id(),
      .stock_unit_id = unit.id,
      .naming = {.brand = line.unit.brand, .catalog_item_id = line.unit.catalog_item_id, .name = unit.name},
      .qty_milli = line.qty_milli,
      .goods = goods};
}

}  // namespace

Result<InventoryReceivedPayload> receipt_of(const Context& context, const InventoryReceivePayload& delivery) {
  if (delivery.lines.empty()) return invariant("a delivery needs at least one line");
  InventoryReceivedPayload receipt{.reference = delivery.reference, .received_by_staff_id = context.staff_id};
  ShelfForecast shelf(context.db);
  for (const auto& sent : delivery.lines) {
    auto line = TRY(accept_line(context.db, sent));
    // Uses the resolved unit, so accept_line has to run first.
    TRY(shelf.move(line.stock_unit_id, line.qty_milli));
    receipt.lines.push_back(std::move(line));
  }
  receipt.costing_policy = TRY(costing_policy(context.db));
  receipt.receive_id = new_id();
  return receipt;
}

}  // namespace tessaron::engine
