/*
 * Keeps one row for each register session and files cash movements under it. Opening inserts the
 * row, closing fills in the rest of it by the same id, and a movement carries the session's id, so
 * the opening has to be applied first. Drawer openings are registered as log only.
 */
#include "model/register.h"

#include "db/fill.h"
#include "projection/projector.h"
#include "projection/stored/tenders.h"

namespace tessaron::projection {
namespace {

Result<> register_opened(db::Connection& db, const Event& event, const RegisterOpenedPayload& opened) {
  auto row = db::fill<stored::RegisterSession>(opened);
  row.id = opened.session_id;
  row.business_date = event.business_date;
  row.opened_at = event.created_at;
  return db.insert(stored::register_sessions, row);
}

// The counted, expected and over or short amounts are stored as the event gives them, and nothing
// is added up again here. The business date is left alone, so a session closed after midnight
// stays under the date it was opened with. If no session has the id, the update matches no row.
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

// The session id is passed beside the view, which holds the rest of the row.
Result<> cash_moved(db::Connection& db, const Event& event, const CashMovedPayload& moved) {
  auto view = db::fill<CashMovementView>(moved);
  view.id = moved.movement_id;
  view.staff_id = moved.moved_by_staff_id;
  view.created_at = event.created_at;
  return db.insert(stored::cash_movements, {.session_id = moved.session_id}, view);
}

}  // namespace

Projectors register_projectors() {
  return {on(register_opened), on(register_closed), on(cash_moved), log_only<DrawerOpenedPayload>()};
}

}  // namespace tessaron::projection
