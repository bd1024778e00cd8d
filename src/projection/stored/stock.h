#pragma once

#include "db/table.h"
#include "model/stock_view.h"

/// The rows of the stock ledger and of the purchasing documents that feed it, as the events that make them
/// write them. `db/schema/stock.cpp` has the tables.
namespace tessaron::projection::stored {

/// A unit as tracking starts it. Counts, costs and settings come later.
struct StockUnit {
  RECORD(StockUnit);
  FIELD(std::string, id);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<std::string>, unit);
  FIELD(std::string, updated_at);
  FIELD(std::optional<i64>, cost_milli, cost);
};

inline constexpr db::Table<StockUnit> stock_units{"stock_units"};

/// A movement is stored as the history shows it.
inline constexpr db::Table<StockMovementView> stock_movements{"stock_movements"};

/// Purchasing keeps each document whole, as its event carried it.
struct Supplier {
  RECORD(Supplier, cost);
  FIELD(std::string, id);
  FIELD(std::string, document);
};

inline constexpr db::Table<Supplier> suppliers{"purchasing_suppliers"};

struct PurchaseOrder {
  RECORD(PurchaseOrder, cost);
  FIELD(std::string, id);
  FIELD(std::string, document);
  FIELD(std::string, updated_at);
};

inline constexpr db::Table<PurchaseOrder> purchase_orders{"purchase_orders"};

struct PurchaseReceipt {
  RECORD(PurchaseReceipt, cost);
  FIELD(std::string, receive_id);
  FIELD(std::string, purchase_order_id);
  FIELD(std::string, document);
  FIELD(std::string, received_at);
  FIELD(std::string, business_date);
};

inline constexpr db::Table<PurchaseReceipt> purchase_receipts{"purchase_receipts"};

}  // namespace tessaron::projection::stored
