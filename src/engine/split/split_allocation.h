#pragma once

#include <functional>
#include <span>

#include "db/connection.h"
#include "model/check.h"
#include "model/line.h"

/// Dividing a bill, the same way for checks and for child orders.
namespace tessaron::engine {

/// The pieces of one order line that one claimant takes.
struct AllottedLine {
  std::string order_item_id;
  LineStatus status;
  std::optional<i64> vat_bp;
  i64 qty;
  i64 gross_minor;
  i64 net_minor;  ///< After its part of the line's own discounts.

  // What this claimant and those before it leave of the line.
  i64 remaining_qty;
  i64 remaining_gross_minor;
};

/// What one claimant takes and owes.
struct Allotment {
  i64 amount_minor = 0;  ///< Its lines, with its part of the order's charges and discounts.
  std::vector<AllottedLine> lines{};
};

/// One allotment for each claimant, adding up to the order's total. Refuses unless the claims give out every
/// live line in full, and nothing else.
Result<std::vector<Allotment>> allocate_split_lines(db::Connection& db, std::string_view order_id,
                                                    std::span<const CheckDraft> claimants);

struct NetAtRate {
  std::optional<i64> vat_bp{};  ///< Absent: the venue's rate.
  i64 net_minor = 0;
};

/// What the order's live lines come to after their own discounts, by rising rate, the venue's rate first.
Result<std::vector<NetAtRate>> net_by_vat_rate(db::Connection& db, std::string_view order_id);

/// Refuses allotments that do not add up to the order's total. `claims` names them in the refusal.
Result<> require_whole_total(db::Connection& db, std::string_view order_id,
                             std::span<const Allotment> allotments, std::string_view claims);

/// Whether every claimant owes at least one minor unit.
bool all_owe_something(std::span<const Allotment> allotments);

/// Refuses an order that money has been taken against.
Result<> require_nothing_paid(db::Connection& db, std::string_view order_id);

/// One figure of each element, as the weights of `allocate_proportionally`.
std::vector<i64> weights_of(const auto& elements, auto figure) {
  std::vector<i64> weights;
  for (const auto& element : elements) weights.push_back(std::invoke(figure, element));
  return weights;
}

/// The claimants' covers as weights, if every one of them gives its covers.
std::optional<std::vector<i64>> covers_of(std::span<const CheckDraft> claimants);

}  // namespace tessaron::engine
