/*
 * Handles the register session and its cash drawer: opening with a float, moving cash, closing
 * against a count, and noting that the drawer was opened. Each handler decodes its command, checks
 * it against the database and returns one draft that belongs to no order. The open session ties
 * them together: opening refuses if there is one, closing and moving cash need one, and a drawer
 * opening is recorded either way.
 */
#include "model/register.h"

#include <algorithm>

#include "base/ids.h"
#include "base/text.h"
#include "config/tax.h"
#include "db/fill.h"
#include "engine/core/approvals.h"
#include "engine/core/handler.h"
#include "engine/core/limits.h"
#include "engine/register/takings.h"
#include "queries/register_close.h"

namespace tessaron::engine {
namespace {

// The trigger arrives as text, so a new one must be listed here before record_drawer_open accepts
// it.
constexpr auto drawer_triggers =
    std::to_array<std::string_view>({"test", "no_sale", "cash_tender", "register_open", "register_close"});

// Keeps to one open session at a time. A float of zero is allowed, since a drawer may start empty.
Result<Drafts> open_register(const Context& context, const Command& command) {
  const auto payload = TRY(decode<RegisterOpenPayload>(command));
  if (payload.opening_float_minor < 0) return invariant("opening float must be non-negative");
  TRY(require_plausible_amount("opening float", payload.opening_float_minor));
  if (TRY(projection::query_open_register_session(context.db))) {
    return illegal_state("a register session is already open");
  }
  // The opening event carries the currency and its digits beside the float, taken from the venue's
  // settings and not from the caller.
  const auto money = TRY(config::venue_currency(context.db));
  return drafts(no_order, RegisterOpenedPayload{.session_id = new_id(),
                                                .opening_float_minor = payload.opening_float_minor,
                                                .opened_by_staff_id = command.staff_id,
                                                .device_id = command.device_id,
                                                .currency = money.currency,
                                                .currency_digits = money.digits});
}

/// Holds the count against what the drawer should contain. It may close over open orders, but not silently.
Result<Drafts> close_register(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::RegisterClose));
  const auto payload = TRY(decode<RegisterClosePayload>(command));
  const auto session = TRY(require_open_register(context.db));
  if (payload.counted_minor < 0) return invariant("counted amount must be non-negative");
  TRY(require_plausible_amount("counted amount", payload.counted_minor));

  // Worked out from the session, never taken from the caller. The difference below is count minus
  // expectation: 9800 counted against 10000 expected gives -200, so a short drawer is negative.
  const auto expected_minor = TRY(projection::drawer_cash(context.db, session)).expected_minor();
  const auto grand = TRY(projection::cash_totals(context.db, session));
  RegisterClosedPayload closed{.session_id = session.id,
                               .counted_minor = payload.counted_minor,
                               .expected_minor = expected_minor,
                               .over_short_minor = payload.counted_minor - expected_minor,
                               .z_report_ref = payload.z_report_ref,
                               .closed_by_staff_id = command.staff_id,
                               .open_orders_note = non_blank(payload.open_orders_note),
                               .grand_payments_minor = grand.payments_minor,
                               .grand_refunds_minor = grand.refunds_minor};

  // Looked up after the draft is filled, because the test below reads the note as the draft holds
  // it.
  const auto open_orders = TRY(queries::count_open_orders(context.db));
  if (open_orders.count > 0) {
    if (!closed.open_orders_note) {
      return invariant("{} orders are still open — the close needs a note saying why", open_orders.count);
    }
    // Both stay unset when no order is open, while a note is kept even then.
    closed.open_orders_count = open_orders.count;
    closed.open_orders_minor = open_orders.unsettled_minor;
  }
  return drafts(no_order, closed);
}

// An amount is never negative here, so the direction of a movement has to be read from its kind. A
// no-sale must carry exactly 0, and the other kinds at least 1.
Result<Drafts> move_cash(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::CashMove));
  const auto payload = TRY(decode<CashMovePayload>(command));
  const auto session = TRY(require_open_register(context.db));
  if (payload.kind == CashMoveKind::NoSale) {
    if (payload.amount_minor != 0) return invariant("a no-sale moves no money");
  } else if (payload.amount_minor < 1) {
    return invariant("amount must be positive");
  }
  TRY(require_plausible_amount("amount", payload.amount_minor));
  auto moved = db::fill<CashMovedPayload>(payload);  // kind, amount_minor, reason
  // The session comes from the open register and the staff member from the command, so a request
  // cannot book cash to another session.
  moved.movement_id = new_id();
  moved.session_id = session.id;
  moved.moved_by_staff_id = command.staff_id;
  return drafts(no_order, moved);
}

/// The drawer is already open by now, so this is recorded whoever opened it and even without a session.
Result<Drafts> record_drawer_open(const Context& context, const Command& command) {
  const auto payload = TRY(decode<DrawerRecordOpenPayload>(command));
  if (std::ranges::find(drawer_triggers, payload.trigger) == drawer_triggers.end()) {
    return invariant("unknown drawer trigger {}", payload.trigger);
  }
  DrawerOpenedPayload opened{.trigger = payload.trigger};
  // Without an open session the id stays unset and the event is still drafted.
  if (const auto session = TRY(projection::query_open_register_session(context.db))) {
    opened.session_id = session->id;
  }
  return drafts(no_order, opened);
}

}  // namespace

Routes register_routes() {
  return {route<RegisterOpenPayload>(open_register), route<RegisterClosePayload>(close_register),
          route<CashMovePayload>(move_cash), route<DrawerRecordOpenPayload>(record_drawer_open)};
}

}  // namespace tessaron::engine
