#include "model/tender.h"

#include "projection/lookups.h"
#include "projection/order_totals.h"
#include "projection/projector.h"

namespace tessaron::projection {
namespace {

/// A payment's fee raises what the order costs by as much as it raises what was paid.
Result<> charge_surcharge(db::Connection& db, const Event& event, const std::string& order_id,
                          const TenderAppliedPayload& tender) {
  TRY(db.run(R"(
      INSERT INTO order_charges (order_id, charge_id, label, kind, basis, amount_config_minor,
                                 applies_to_fixed, removal_requires_approval, created_at)
      VALUES (?1, ?2, ?3, 'charge', 'payment_surcharge', ?4, 0, 1, ?5))",
             order_id, "surcharge:" + tender.tender_id, tender.surcharge_label.value_or("Payment fee"),
             tender.surcharge_minor, event.created_at));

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
  TRY(db.run(R"(
      INSERT INTO tenders (id, order_id, check_id, business_date, method, method_id, fiscal_path, platform,
                           amount_minor, tip_minor, change_minor, rounding_minor, staff_id, session_id,
                           created_at)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15))",
             tender.tender_id, order_id, tender.check_id, business_date, tender.method, tender.method_id,
             tender.fiscal_path, tender.platform, tender.amount_minor, tender.tip_minor, tender.change_minor,
             tender.rounding_minor, tender.applied_by_staff_id, session_id, event.created_at));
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
