#pragma once

#include "db/connection.h"
#include "model/purchasing.h"

/// The stored purchasing documents. One that does not read fails the whole read.
namespace tessaron::queries {

/// Everything, in every state.
Result<PurchasingView> read_purchasing_book(db::Connection& db);

Result<std::optional<Supplier>> read_supplier(db::Connection& db, std::string_view supplier_id);
Result<std::optional<PurchaseOrder>> read_purchase_order(db::Connection& db, std::string_view order_id);

/// Thousandths by purchase line id, over the order's receipts that were not reversed.
Result<json::Map<i64>> delivered_by_line(db::Connection& db, std::string_view order_id);

/// Whether a draft or an issued order has a line for the unit.
Result<bool> unit_has_open_purchase_order(db::Connection& db, std::string_view unit_id);

}  // namespace tessaron::queries
