/*
 * Files money given back, either alone or as part of a return of goods. Both paths end in the same
 * insert, so a refund row has one shape with or without a return behind it. A return writes its
 * own row first, then its refunds, its lines and the stock. The register session is looked up in
 * the read tables, so it depends on which events were applied before.
 */
#include "model/refund.h"

#include "db/fill.h"
#include "projection/lookups.h"
#include "projection/order_stock.h"
#include "projection/projector.h"
#include "projection/stored/tenders.h"

namespace tessaron::projection {
namespace {

Result<> insert_refund(db::Connection& db, const Event& event, const RefundAppliedPayload& refund,
                       std::string_view business_date, const std::optional<std::string>& return_id) {
  // The session comes from the state at this point of the log and not from the payload, so
  // applying events out of order could pick another one.
  const auto session_id = TRY(newest_open_register_session(db));
  auto row = db::fill<stored::Refund>(refund);
  row.id = refund.refund_id;
  row.business_date = business_date;
  stored::approve(row, refund.refunded_by_staff_id, Permission::OrderRefund);
  row.session_id = session_id;
  row.return_id = return_id;
  row.created_at = event.created_at;
  return db.insert(stored::refunds, row);
}

/// A refund of money alone is filed under the date of its tender.
Result<> refund_applied(db::Connection& db, const Event& event, const RefundAppliedPayload& refund) {
  // A tender filed under Friday and refunded on Monday gives a refund filed under Friday. If no
  // tender has that id, the event's own date stands in.
  const auto tender_date = TRY(
      db.maybe<std::string>("SELECT business_date FROM tenders WHERE id = ?1", refund.original_tender_id));
  return insert_refund(db, event, refund, tender_date.value_or(event.business_date), std::nullopt);
}

// The reason and both staff ids are set after the fill, so each refund of one return carries the
// same ones.
RefundAppliedPayload as_refund(const ReturnAppliedPayload& goods, const ReturnRefund& money) {
  auto refund = db::fill<RefundAppliedPayload>(money);
  refund.reason = goods.reason;
  refund.refunded_by_staff_id = goods.returned_by_staff_id;
  refund.approved_by_staff_id = goods.approved_by_staff_id;
  return refund;
}

/// A return and its refunds are filed under the day on which the goods came back. Seen twice, it counts once.
Result<> project_return_applied(db::Connection& db, const Event& event, const std::string& order_id,
                                const ReturnAppliedPayload& goods) {
  const auto session_id = TRY(newest_open_register_session(db));
  auto row = db::fill<stored::Return>(goods);
  row.id = goods.return_id;
  row.order_id = order_id;
  row.business_date = event.business_date;
  row.staff_id = goods.returned_by_staff_id;
  row.session_id = session_id;
  row.created_at = event.created_at;
  // A return whose row is already there ends here, before its refunds, lines and stock could be
  // written again. Keep this insert ahead of the other writes.
  if (!TRY(db.insert_if_new(stored::returns, row))) return {};

  for (const auto& money : goods.refunds) {
    TRY(insert_refund(db, event, as_refund(goods, money), event.business_date, goods.return_id));
  }
  for (const auto& line : goods.lines) {
    auto row = db::fill<stored::ReturnLine>(line);
    row.return_id = goods.return_id;
    TRY(db.insert(stored::return_lines, row));
  }
  return restock_returned_goods(db, event, order_id, goods);
}

}  // namespace

Projectors refund_projectors() {
  return {on(refund_applied), on(project_return_applied)};
}

}  // namespace tessaron::projection
