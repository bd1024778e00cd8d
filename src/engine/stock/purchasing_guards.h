#pragma once

#include "engine/core/handler.h"
#include "model/permission.h"
#include "model/purchasing.h"

/// The checks that the purchasing handlers share.
namespace tessaron::engine {

/// Refuses unless the actor holds the permission and both inventory and purchasing are on.
Result<> require_purchasing_modules(const Context& context, Permission permission);

/// The same for changing a document, which a venue may have handed to its back office.
Result<> require_local_purchaser(const Context& context);

Result<> require_purchasing_id(std::string_view id);

/// `stored` is 0 for a document that does not exist yet.
Result<> check_expected_revision(i64 expected, i64 stored);

Result<PurchaseOrder> load_order_at_revision(db::Connection& db, std::string_view order_id,
                                             i64 expected_revision);

struct PurchasingCurrency {
  std::string code;
  i64 digits;

  bool is_that_of(const PurchaseOrder& order) const {
    return code == order.currency && digits == order.currency_digits;
  }
};

Result<PurchasingCurrency> venue_purchasing_currency(db::Connection& db);

/// The figures that an ordered line and a delivered line have in common.
struct PurchaseAmounts {
  i64 qty_milli;
  std::optional<i64> unit_cost_minor;
  std::optional<i64> pack_milli;
  std::optional<i64> pack_cost_minor;

  bool has_valid_quantity() const;
  bool has_valid_costs() const;
};

PurchaseAmounts amounts_of(const auto& line) {
  return {line.qty_milli, line.unit_cost_minor, line.pack_milli, line.pack_cost_minor};
}

inline PurchaseAmounts amounts_of(const InventoryReceiveLine& line) {
  return {line.qty_milli, line.goods.unit_cost_minor, line.goods.pack_milli, line.goods.pack_cost_minor};
}

/// Refuses a line whose amount, or whose cost in the stock ledger, would be out of range.
Result<> check_purchase_amounts(const PurchaseAmounts& line);

}  // namespace tessaron::engine
