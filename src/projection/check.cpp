#include "model/check.h"

#include "projection/projector.h"
#include "projection/stored/payments.h"

namespace tessaron::projection {
namespace {

Result<> order_split(db::Connection& db, const Event& event, const std::string& order_id,
                     const OrderSplitEventPayload& split) {
  for (const auto& check : split.checks) {
    TRY(db.upsert(stored::checks, {.id = check.check_id,
                                   .order_id = order_id,
                                   .kind = check.kind,
                                   .amount_minor = check.amount_minor,
                                   .covers = check.covers,
                                   .seq = check.seq,
                                   .customer_id = check.customer_id,
                                   .customer_display_name = check.customer_display_name,
                                   .created_at = event.created_at}));
    for (const auto& line : check.lines) {
      TRY(db.upsert(stored::check_lines, {.check_id = check.check_id,
                                          .order_item_id = line.order_item_id,
                                          .qty = line.qty,
                                          .amount_minor = line.amount_minor}));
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
