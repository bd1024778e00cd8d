#include "model/register.h"

#include "projection/projector.h"

namespace tessaron::projection {
namespace {

Result<> register_opened(db::Connection& db, const Event& event, const RegisterOpenedPayload& opened) {
  return db.run(R"(
      INSERT INTO register_sessions (id, business_date, device_id, opened_by_staff_id, opened_at,
                                     opening_float_minor, currency, currency_digits)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))",
                opened.session_id, event.business_date, opened.device_id, opened.opened_by_staff_id,
                event.created_at, opened.opening_float_minor, opened.currency, opened.currency_digits);
}

Result<> register_closed(db::Connection& db, const Event& event, const RegisterClosedPayload& closed) {
  return db.run(R"(
      UPDATE register_sessions
      SET closed_by_staff_id = ?2, closed_at = ?3, counted_minor = ?4, expected_minor = ?5,
          over_short_minor = ?6, z_report_ref = ?7, open_orders_note = ?8, open_orders_count = ?9,
          open_orders_minor = ?10, grand_payments_minor = ?11, grand_refunds_minor = ?12
      WHERE id = ?1)",
                closed.session_id, closed.closed_by_staff_id, event.created_at, closed.counted_minor,
                closed.expected_minor, closed.over_short_minor, closed.z_report_ref, closed.open_orders_note,
                closed.open_orders_count, closed.open_orders_minor, closed.grand_payments_minor,
                closed.grand_refunds_minor);
}

Result<> cash_moved(db::Connection& db, const Event& event, const CashMovedPayload& moved) {
  return db.run(R"(
      INSERT INTO cash_movements (id, session_id, kind, amount_minor, reason, staff_id, created_at)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))",
                moved.movement_id, moved.session_id, moved.kind, moved.amount_minor, moved.reason,
                moved.moved_by_staff_id, event.created_at);
}

}  // namespace

Projectors register_projectors() {
  return {on(register_opened), on(register_closed), on(cash_moved), log_only<DrawerOpenedPayload>()};
}

}  // namespace tessaron::projection
