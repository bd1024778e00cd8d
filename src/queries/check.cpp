/*
 * Reads the checks of an order with what is paid and still due in cash on each, and works out an
 * even split without storing one.
 */
#include "queries/check.h"

#include "base/allocation.h"
#include "config/payments.h"
#include "projection/order_totals.h"

namespace tessaron::queries {

Result<std::vector<CheckView>> order_checks_view(db::Connection& db, std::string_view order_id) {
  static const auto sql = fmt::format(R"(
      SELECT c.id, c.order_id, c.kind, c.amount_minor, {} AS paid_minor, c.covers, c.seq, c.customer_id,
             c.customer_display_name
      FROM checks c WHERE c.order_id = ?1 ORDER BY c.seq, c.id)",
                                      projection::paid_sql("t.check_id = c.id"));
  auto checks = TRY(db.all<CheckView>(sql, order_id));
  const auto cash_increment = TRY(config::cash_rounding_config(db));
  for (auto& check : checks) {
    // The cash amount is worked out from what is still unpaid: a check of 1000 with 400 paid
    // passes 600 on.
    check.cash_due_minor = config::cash_due(check.amount_minor - check.paid_minor, cash_increment);
    check.lines = TRY(
        db.select<StampedCheckLine>("FROM check_lines WHERE check_id = ?1 ORDER BY order_item_id", check.id));
  }
  return checks;
}

Result<std::vector<i64>> even_split_amounts(db::Connection& db, std::string_view order_id, i64 ways) {
  // Read before `ways` is looked at, so a failed read is reported even when no parts are asked
  // for.
  const auto total_minor = TRY(projection::order_total(db, order_id));
  if (ways < 1) return std::vector<i64>{};
  // Checked before `ways` becomes the size of a vector, so a huge number fails here instead of
  // being allocated.
  if (ways > static_cast<i64>(max_split_parts))
    return failed("a bill cannot be split more than {} ways", max_split_parts);
  return allocate_proportionally(total_minor, std::vector<i64>(static_cast<std::size_t>(ways), 1));
}

}  // namespace tessaron::queries
