/*
 * Gives a return its parts in two forms: the inputs as asked for, and the results with what was
 * done. Results repeat the input's values and add the stock movements, or the refund's id and
 * payment method.
 */
#pragma once

#include "model/inventory_line.h"
#include "model/sale.h"

/// The goods and the money of a return.
namespace tessaron {

struct ReturnLineInput {
  RECORD(ReturnLineInput, strict);
  FIELD(std::string, order_item_id);
  // In thousandths: 1500 is one and a half.
  FIELD(i64, qty_milli);
  FIELD(bool, restock, "The goods go back on the shelf.");
};

struct ReturnRefundInput {
  RECORD(ReturnRefundInput, strict);
  FIELD(std::string, original_tender_id);
  FIELD(i64, amount_minor);
};

struct ReturnedLine {
  RECORD(ReturnedLine);
  FIELD(std::string, order_item_id);
  FIELD(i64, qty_milli);
  FIELD(bool, restock);
  FIELD(std::vector<InventoryMadeLine>, restocked, "The movements that put the goods back.");
};

struct ReturnRefund {
  RECORD(ReturnRefund, sparse);
  FIELD(std::string, refund_id);
  FIELD(std::string, original_tender_id);
  FIELD(TenderMethod, method);
  FIELD(std::optional<std::string>, method_id, "The payment option of the refunded tender.");
  FIELD(i64, amount_minor);
};

}  // namespace tessaron
