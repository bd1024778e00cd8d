#pragma once

#include "model/inventory_line.h"

/// The entries of purchasing documents.
namespace tessaron {

/// One line of a purchase order.
struct PurchaseLine {
  RECORD(PurchaseLine, strict);
  FIELD(std::string, id);
  FIELD(std::string, stock_unit_id);
  FIELD(std::string, name);
  FIELD(std::optional<std::string>, supplier_sku);
  FIELD(std::optional<std::string>, measure);
  FIELD(i64, qty_milli);  // A whole number of packs when `packMilli` is set.
  FIELD(std::optional<i64>, pack_milli);
  FIELD(std::optional<i64>, unit_cost_minor, cost);
  FIELD(std::optional<i64>, pack_cost_minor, cost);
};

struct SupplierIdentifier {
  RECORD(SupplierIdentifier, strict);
  FIELD(std::string, country);
  // Text: the venue names each identifier in its own words (NIF, VAT), and the supplier dialog takes any.
  FIELD(std::string, kind);
  FIELD(std::string, value);
};

/// What came in against one line of a purchase order.
struct PurchaseReceiveLine {
  RECORD(PurchaseReceiveLine, strict);
  FIELD(std::string, purchase_line_id);
  FIELD(InventoryReceiveLine, delivery);
};

}  // namespace tessaron
