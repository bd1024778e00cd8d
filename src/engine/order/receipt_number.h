#pragma once

#include "db/connection.h"

namespace tessaron::engine {

struct ReceiptNumber {
  RECORD(ReceiptNumber);
  FIELD(std::optional<std::string>, series, column("receipt_series"));
  FIELD(i64, number, column("receipt_number"));
};

/// The number that an order closes under: the one it already has, else the next of the venue's one unbroken
/// series, or none while numbering is off. Only a handler may ask, and for one order per command, because the
/// number is not taken until the closing event is projected.
Result<std::optional<ReceiptNumber>> receipt_number_for_order(db::Connection& db, std::string_view order_id);

}  // namespace tessaron::engine
