#include "model/check.h"

#include "projection/projector.h"

namespace tessaron::projection {
namespace {

Result<> order_split(db::Connection& db, const Event& event, const std::string& order_id,
                     const OrderSplitEventPayload& split) {
  for (const auto& check : split.checks) {
    TRY(db.run(R"(
        INSERT OR REPLACE INTO checks (id, order_id, kind, amount_minor, covers, seq, customer_id,
                                       customer_display_name, created_at)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9))",
               check.check_id, order_id, check.kind, check.amount_minor, check.covers, check.seq,
               check.customer_id, check.customer_display_name, event.created_at));
    for (const auto& line : check.lines) {
      TRY(db.run(
          "INSERT OR REPLACE INTO check_lines (check_id, order_item_id, qty, amount_minor) VALUES (?1, ?2, ?3, ?4)",
          check.check_id, line.order_item_id, line.qty, line.amount_minor));
    }
  }
  return {};
}

Result<> order_unsplit(db::Connection& db, const Event&, const std::string& order_id,
                       const OrderUnsplitEventPayload&) {
  TRY(db.run("DELETE FROM check_lines WHERE check_id IN (SELECT id FROM checks WHERE order_id = ?1)",
             order_id));
  return db.run("DELETE FROM checks WHERE order_id = ?1", order_id);
}

}  // namespace

Projectors check_projectors() {
  return {on(order_split), on(order_unsplit)};
}

}  // namespace tessaron::projection
