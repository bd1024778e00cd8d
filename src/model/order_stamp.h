#pragma once

#include "json/record.h"

/// What the events of an order freeze, so that later changes of the settings leave the order alone.
namespace tessaron {

/// Its kind and basis stay text, as the venue's settings that it copies hold them.
struct StampedCharge {
  RECORD(StampedCharge, sparse, "An automatic charge or discount rule, as it stood when the order opened.");
  FIELD(std::string, charge_id);
  FIELD(std::string, label);
  FIELD_OR(std::string, kind, "charge", "\"charge\" or \"discount\".");
  FIELD(std::string, basis, "\"percent\", \"fixed_per_order\" or \"fixed_per_guest\".");
  FIELD(std::optional<i64>, percent_bp);
  FIELD(std::optional<i64>, amount_minor);
  FIELD(bool, applies_to_fixed_charges, defaulted, "A percentage is taken on the fixed charges too.");
  FIELD(bool, removal_requires_approval);
};

struct RestampedLine {
  RECORD(RestampedLine, sparse, "A line's VAT after the order's customer changed.");
  FIELD(std::string, order_item_id);
  FIELD(std::optional<i64>, vat_bp, "Absent means the venue's rate, which is not the same as 0.");
  FIELD(std::optional<i64>, vat_bp_natural, "The line's own rate while an exemption holds `vatBp` at 0.");
};

struct LineCost {
  RECORD(LineCost, sparse, "The cost of a line's goods when its order ended.");
  FIELD(std::string, order_item_id);
  FIELD(std::optional<i64>, cost_minor, cost, "Absent when no cost was known.");
};

}  // namespace tessaron
