#pragma once

#include "json/record.h"
#include "model/sale.h"

namespace tessaron {

/// An automatic charge, house discount or payment fee, at its current amount. Described to the front end by
/// its fields only.
struct OrderChargeView {
  RECORD(OrderChargeView);
  FIELD(std::string, charge_id,
        "The venue's charge definition; \"surcharge:\" and the tender's id on a payment fee.");
  FIELD(std::string, label, "Copied onto the order when it was stamped.");
  FIELD(ChargeKind, kind, "\"charge\" or \"discount\". It carries the sign: amounts are never negative.");
  FIELD(ChargeBasis, basis,
        "\"percent\", \"fixed_per_order\", \"fixed_per_guest\" or \"payment_surcharge\".");
  FIELD(std::optional<i64>, percent_bp, "The stamped rate of a percent row, for display.");
  FIELD(std::optional<i64>, unit_amount_minor, "Per order or per guest; null on a percent row.");
  FIELD(i64, amount_minor, "From the order's current lines, discounts and guests; 0 once removed.");
  FIELD(bool, removed, "Struck off the order; it stays listed.");
  FIELD(bool, removal_requires_approval, "Striking it off needs a manager. Always true on a payment fee.");
};

}  // namespace tessaron
