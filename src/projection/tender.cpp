#include "model/tender.h"

#include "db/fill.h"
#include "projection/lookups.h"
#include "projection/order_totals.h"
#include "projection/projector.h"
#include "projection/stored/orders.h"
#include "projection/stored/tenders.h"

namespace tessaron::projection {
namespace {

/// A payment's fee raises what the order costs by as much as it raises what was paid.
Result<> charge_surcharge(db::Connection& db, const Event& event, const std::string& order_id,
                          const TenderAppliedPayload& tender) {
  TRY(db.insert(stored::order_charges, {.order_id = order_id,
                                        .charge_id = "surcharge:" + tender.tender_id,
                                        .label = tender.surcharge_label.value_or("Payment fee"),
                                        .kind = "charge",
                                        .basis = "payment_surcharge",
                                        .amount_config_minor = tender.surcharge_minor,
                                        .applies_to_fixed = false,
                                        .removal_requires_approval = true,
                                        .created_at = event.created_at}));

  // A check that is only part paid takes the fee on, or the fee would count towards the food and leave a
  // rest of the order that no check claims.
  static const auto sql = fmt::format(
      "UPDATE checks SET amount_minor = amount_minor + ?2 WHERE id = ?1 AND {} < amount_minor + ?2",
      paid_sql("t.check_id = ?1"));
  return db.run(sql, tender.check_id, tender.surcharge_minor);
}

/// A tender is filed under its order's business date, however late it was paid.
Result<> tender_applied(db::Connection& db, const Event& event, const std::string& order_id,
                        const TenderAppliedPayload& tender) {
  const auto session_id = TRY(newest_open_register_session(db));
  const auto business_date = TRY(order_business_date(db, order_id, event));
  auto view = db::fill<TenderView>(tender);
  view.id = tender.tender_id;
  view.created_at = event.created_at;
  TRY(db.insert(stored::tenders,
                {.order_id = order_id,
                 .business_date = business_date,
                 .staff_id = tender.applied_by_staff_id,
                 .session_id = session_id},
                view));
  if (tender.surcharge_minor == 0) return {};
  return charge_surcharge(db, event, order_id, tender);
}

Result<> tender_fiscalized(db::Connection& db, const Event&, const TenderFiscalizedPayload& payload) {
  return db.run("UPDATE tenders SET fiscal_receipt_ref = ?2 WHERE id = ?1", payload.tender_id,
                payload.fiscal_receipt_ref);
}

}  // namespace

Projectors tender_projectors() {
  return {on(tender_applied), on(tender_fiscalized)};
}

}  // namespace tessaron::projection
