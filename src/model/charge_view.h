#pragma once

#include "json/record.h"

namespace tessaron {

struct OrderChargeView {
  RECORD(OrderChargeView, "An automatic charge, house discount or payment fee, at its current amount.");
  FIELD(std::string, charge_id);
  FIELD(std::string, label);
  FIELD(std::string, kind, "\"charge\" or \"discount\". It carries the sign: amounts are never negative.");
  FIELD(std::string, basis,
        "\"percent\", \"fixed_per_order\", \"fixed_per_guest\" or \"payment_surcharge\".");
  FIELD(std::optional<i64>, percent_bp);
  FIELD(std::optional<i64>, unit_amount_minor, "Per order or per guest; null on a percent row.");
  FIELD(i64, amount_minor, "From the order's current lines, discounts and guests; 0 once removed.");
  FIELD(bool, removed);
  FIELD(bool, removal_requires_approval);
};

}  // namespace tessaron
