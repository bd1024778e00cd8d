/*
 * Carries a register session from its float to its count, with the cash moves and drawer openings
 * between. The requests name no session, because the venue has one at a time; the events for
 * opening, closing and moving cash carry its id, which ties them together. The closing event
 * stores its figures as they stood, so that they can be read later without reckoning them again.
 */
#pragma once

#include "json/record.h"
#include "model/sale.h"

/// The life of the cash drawer: opened on a float, cash moved in and out, closed on a count.
namespace tessaron {

struct RegisterOpenPayload {
  static constexpr std::string_view type = "register.open";
  RECORD(RegisterOpenPayload, strict, "Opens the venue's one register session.");
  FIELD(i64, opening_float_minor);
};

struct RegisterOpenedPayload {
  static constexpr std::string_view type = "register.opened";
  RECORD(RegisterOpenedPayload, sparse, "A session began, in the currency of that moment.");
  FIELD(std::string, session_id);
  FIELD(i64, opening_float_minor);
  FIELD(std::string, opened_by_staff_id);
  FIELD(std::string, device_id);
  FIELD(std::optional<std::string>, currency);
  // Decides how the session's amounts read: a float of 10000 is 100.00 with 2 digits and 10000
  // with 0.
  FIELD(std::optional<i64>, currency_digits);
};

struct RegisterClosePayload {
  static constexpr std::string_view type = "register.close";
  RECORD(RegisterClosePayload, strict, sparse,
         "Closes the session on a count. While orders are open it needs a note.");
  // The whole drawer, float included; leaving the float out would show as a shortage of that size.
  FIELD(i64, counted_minor);
  FIELD(std::optional<std::string>, z_report_ref);
  FIELD(std::optional<std::string>, open_orders_note);
};

struct RegisterClosedPayload {
  static constexpr std::string_view type = "register.closed";
  RECORD(RegisterClosedPayload, sparse, "A session ended, with the figures that its closer signed for.");
  FIELD(std::string, session_id);
  FIELD(i64, counted_minor);
  // For example, a float of 10000, cash tenders of 6000 with 1000 change, and a drop of 2000 give
  // 13000. A count of 12900 then makes `over_short_minor` -100.
  FIELD(i64, expected_minor);
  FIELD(i64, over_short_minor, "Counted less expected: above 0 the drawer is over.");
  FIELD(std::optional<std::string>, z_report_ref);
  FIELD(std::string, closed_by_staff_id);
  FIELD(std::optional<std::string>, open_orders_note);
  FIELD(std::optional<i64>, open_orders_count);
  FIELD(std::optional<i64>, open_orders_minor);
  FIELD(std::optional<i64>, grand_payments_minor);
  FIELD(std::optional<i64>, grand_refunds_minor);
};

struct CashMovePayload {
  static constexpr std::string_view type = "cash.move";
  RECORD(CashMovePayload, strict, "Moves cash in or out of the drawer outside a sale. A no-sale moves 0.");
  FIELD(CashMoveKind, kind);
  // The kind tells which way the cash went: a pay-in raises the expected cash, a drop or payout
  // lowers it.
  FIELD(i64, amount_minor);
  FIELD(std::string, reason);
};

struct CashMovedPayload {
  static constexpr std::string_view type = "cash.moved";
  RECORD(CashMovedPayload, "Cash moved outside a sale.");
  FIELD(std::string, movement_id);
  FIELD(std::string, session_id);
  FIELD(CashMoveKind, kind);
  FIELD(i64, amount_minor);
  FIELD(std::string, reason);
  FIELD(std::string, moved_by_staff_id);
};

struct DrawerRecordOpenPayload {
  static constexpr std::string_view type = "drawer.record_open";
  RECORD(DrawerRecordOpenPayload, "Records that the drawer was kicked open, and on what occasion.");
  FIELD(std::string, trigger);
};

struct DrawerOpenedPayload {
  // The register view's SQL matches this text, and the `$.sessionId` key of the payload,
  // literally. Changing either here alone would make its `drawer_opens` count 0 for new events. An
  // opening without a session counts towards none.
  static constexpr std::string_view type = "drawer.opened";
  RECORD(DrawerOpenedPayload, sparse,
         "The drawer opened; `sessionId` is absent while the register is closed.");
  FIELD(std::string, trigger);
  FIELD(std::optional<std::string>, session_id);
};

}  // namespace tessaron
