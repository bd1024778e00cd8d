#include "model/refund.h"

#include "projection/lookups.h"
#include "projection/order_stock.h"
#include "projection/projector.h"
#include "projection/stored/approval.h"
#include "projection/stored/payments.h"

namespace tessaron::projection {
namespace {

Result<> insert_refund(db::Connection& db, const Event& event, const RefundAppliedPayload& refund,
                       std::string_view business_date, const std::optional<std::string>& return_id) {
  const auto session_id = TRY(newest_open_register_session(db));
  return db.insert(stored::refunds, {.id = refund.refund_id,
                                     .original_tender_id = refund.original_tender_id,
                                     .business_date = std::string(business_date),
                                     .method = refund.method,
                                     .method_id = refund.method_id,
                                     .amount_minor = refund.amount_minor,
                                     .reason = refund.reason,
                                     .staff_id = refund.refunded_by_staff_id,
                                     .approved_by_staff_id = refund.approved_by_staff_id,
                                     .approved_permission =
                                         stored::approved_under(refund.approved_by_staff_id, "order.refund"),
                                     .session_id = session_id,
                                     .return_id = return_id,
                                     .created_at = event.created_at});
}

/// A refund of money alone is filed under the date of its tender.
Result<> refund_applied(db::Connection& db, const Event& event, const RefundAppliedPayload& refund) {
  const auto tender_date = TRY(
      db.maybe<std::string>("SELECT business_date FROM tenders WHERE id = ?1", refund.original_tender_id));
  return insert_refund(db, event, refund, tender_date.value_or(event.business_date), std::nullopt);
}

RefundAppliedPayload as_refund(const ReturnAppliedPayload& goods, const ReturnRefund& money) {
  return {.refund_id = money.refund_id,
          .original_tender_id = money.original_tender_id,
          .method = money.method,
          .method_id = money.method_id,
          .amount_minor = money.amount_minor,
          .reason = goods.reason,
          .refunded_by_staff_id = goods.returned_by_staff_id,
          .approved_by_staff_id = goods.approved_by_staff_id};
}

/// A return and its refunds are filed under the day on which the goods came back. Seen twice, it counts once.
Result<> project_return_applied(db::Connection& db, const Event& event, const std::string& order_id,
                                const ReturnAppliedPayload& goods) {
  const auto session_id = TRY(newest_open_register_session(db));
  const bool inserted =
      TRY(db.insert_if_new(stored::returns, {.id = goods.return_id,
                                             .order_id = order_id,
                                             .business_date = event.business_date,
                                             .sale_business_date = goods.sale_business_date,
                                             .reason = goods.reason,
                                             .beyond_window = goods.beyond_window,
                                             .staff_id = goods.returned_by_staff_id,
                                             .approved_by_staff_id = goods.approved_by_staff_id,
                                             .session_id = session_id,
                                             .created_at = event.created_at}));
  if (!inserted) return {};

  for (const auto& money : goods.refunds) {
    TRY(insert_refund(db, event, as_refund(goods, money), event.business_date, goods.return_id));
  }
  for (const auto& line : goods.lines) {
    TRY(db.insert(stored::return_lines, {.return_id = goods.return_id,
                                         .order_item_id = line.order_item_id,
                                         .qty_milli = line.qty_milli,
                                         .restock = line.restock}));
  }
  return restock_returned_goods(db, event, order_id, goods);
}

}  // namespace

Projectors refund_projectors() {
  return {on(refund_applied), on(project_return_applied)};
}

}  // namespace tessaron::projection
