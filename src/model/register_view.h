#pragma once

#include "json/record.h"
#include "model/sale.h"

/// What the till shows of a cash drawer, and of the orders that are open when it is counted.
namespace tessaron {

/// One pay-in, drop, payout or no-sale of a register session. `kind` is pay_in, drop, payout or no_sale, and
/// `amount_minor` is 0 on a no-sale only. The front end reads the keys alone.
struct CashMovementView {
  RECORD(CashMovementView);
  FIELD(std::string, id);
  FIELD(CashMoveKind, kind);
  FIELD(i64, amount_minor);
  FIELD(std::string, reason);
  FIELD(std::string, staff_id);
  FIELD(std::string, created_at);
};

struct RegisterPaymentRow {
  RECORD(RegisterPaymentRow,
         "One payment method's share of a session, net of change and with cash rounding left in.");
  FIELD(TenderMethod, method, "cash, card, platform or other.");
  FIELD(i64, count, "How many of the session's tenders used it.");
  FIELD(i64, amount_minor, "Amount less change over those tenders, as the daily close counts it.");
};

/// The place of the session `rs` within its business date, from 1.
inline constexpr char session_seq_sql[] = R"((
    SELECT COUNT(*) FROM register_sessions earlier
     WHERE earlier.business_date = rs.business_date AND (earlier.opened_at, earlier.id) <= (rs.opened_at, rs.id)))";

/// Which register session a row of `register_sessions rs` is, and how it began. The till's view of a drawer
/// and a line of the register book hold it, flattened.
struct SessionOpening {
  RECORD(SessionOpening);
  FIELD(std::string, session_id, column("id"), "The register session's id.");
  FIELD(std::string, business_date, "Its business date, as %Y-%m-%d.");
  FIELD(i64, session_seq, computed(session_seq_sql), "Position within its business date, from 1.");
  FIELD(std::string, opened_by_staff_id, "Who opened it.");
  FIELD(std::string, opened_at, "When it was opened.");
};

/// A session with the cash expected in its drawer: the X report while open, the Z copy once closed. Described
/// to the front end by its fields only. Its row comes from `register_sessions rs`; the fields that are no
/// column are added from the session's tenders, refunds, movements and receipts.
struct RegisterView {
  RECORD(RegisterView);
  FIELD(SessionOpening, opening, flatten);
  FIELD(std::optional<std::string>, closed_at, "When it was closed; null while it is open.");
  FIELD(std::optional<std::string>, closed_by_staff_id, "Who closed it; null while it is open.");
  FIELD(i64, opening_float_minor, "The cash put in the drawer to give change from.");
  FIELD(i64, cash_tendered_minor, no_column, "What the cash tenders handed over, change included.");
  FIELD(i64, cash_change_minor, no_column, "The change given back on them.");
  FIELD(i64, cash_tips_minor, no_column,
        "They stay in the drawer until they are dropped, so they are expected there.");
  FIELD(i64, cash_refunds_minor, no_column, "Refunds paid out in cash.");
  FIELD(i64, pay_ins_minor, no_column, "Cash put in that is not a sale.");
  FIELD(i64, drops_minor, no_column, "Drops and payouts: cash taken out that is not a refund.");
  FIELD(i64, expected_minor, no_column,
        "Float, cash, tips, less change and refunds, plus pay-ins, less drops; frozen once it closes.");
  FIELD(i64, earlier_days_minor, computed(R"sql((
          SELECT COALESCE(SUM(amount_minor - change_minor + tip_minor), 0) FROM tenders
           WHERE session_id = rs.id AND method = 'cash' AND business_date < rs.business_date))sql"),
        "The part of the expected cash that settled orders of earlier dates.");
  FIELD(std::optional<std::string>, open_orders_note,
        "What was still open when the drawer was counted, in the closer's words. Frozen at the close.");
  FIELD(std::optional<i64>, open_orders_count, "How many orders were open then; frozen at the close.");
  FIELD(std::optional<i64>, open_orders_minor, "What they still owed then; frozen at the close.");
  FIELD(std::vector<CashMovementView>, movements, no_column, "In the order they were made.");
  FIELD(std::vector<RegisterPaymentRow>, payments, no_column,
        "One row for each method the session took, by its name.");
  FIELD(i64, refunds_count, no_column, "Refunds of any method.");
  FIELD(i64, refunds_minor, no_column, "What they came to.");
  FIELD(i64, receipts_original, no_column, "First prints of customer receipts while it was open.");
  FIELD(i64, receipts_copy, no_column, "Copies printed while it was open.");
  FIELD(i64, no_sale_count,
        computed("(SELECT COUNT(*) FROM cash_movements WHERE session_id = rs.id AND kind = 'no_sale')"),
        "The drawer opened without a sale.");
  // `+` takes the column's affinity off the comparison, or the index of the payload's session would not
  // serve.
  FIELD(i64, drawer_opens, computed(R"sql((
          SELECT COUNT(*) FROM order_events
           WHERE type = 'drawer.opened' AND json_extract(payload, '$.sessionId') = +rs.id))sql"),
        "Every recorded opening of the drawer; 0 on sessions from before they were.");
  FIELD(std::optional<i64>, grand_payments_minor,
        "All payments since the venue's first sale; frozen at the close, null on closes from before.");
  FIELD(std::optional<i64>, grand_refunds_minor, "All refunds since then, frozen or null alike.");
};

/// Read from `register_sessions rs`.
struct RegisterSessionRow {
  RECORD(RegisterSessionRow,
         "One line of the register book. The closing figures are null while the session is open.");
  FIELD(SessionOpening, opening, flatten);
  FIELD(i64, opening_float_minor, "The float put in the drawer.");
  FIELD(std::optional<std::string>, closed_by_staff_id, "Who closed it.");
  FIELD(std::optional<std::string>, closed_at, "When it was closed.");
  FIELD(std::optional<i64>, counted_minor, "The cash counted at the close, the float included.");
  FIELD(std::optional<i64>, expected_minor, "The cash expected then.");
  FIELD(std::optional<i64>, over_short_minor, "Counted less expected: an over above 0, a short below.");
  FIELD(std::optional<std::string>, z_report_ref, "The fiscal device's Z report, where one was given.");
};
WIRE_DOCS(RegisterSessionRow, {"sessionId", "What `get_register_session` takes for the Z copy."},
          {"businessDate", "As %Y-%m-%d."});

struct OpenOrderRow {
  RECORD(OpenOrderRow,
         "An order that is open as the drawer is counted, with what it owes and who has it now.");
  FIELD(std::string, id, "The order's id.");
  FIELD(std::string, business_date, "Its business date, which may be earlier than the drawer's.");
  FIELD(std::optional<i64>, order_number, "Its daily number; null on orders that carry none.");
  FIELD(std::optional<std::string>, table_id, "Its table, if any.");
  FIELD(std::optional<std::string>, tab_name, "Its tab's name, if any.");
  FIELD(std::string, opened_at, "When it was opened.");
  FIELD(i64, outstanding_minor, "Its total less what has been paid: what walking away costs.");
  FIELD(std::string, staff_id, "Whoever it was last handed to, or else whoever opened it.");
};

struct OpenOrdersSummary {
  RECORD(OpenOrdersSummary,
         "The open orders of all business dates. A drawer may close over them, but never silently.");
  FIELD(i64, count, "How many orders are open, whatever their date.");
  FIELD(i64, unsettled_minor, "Their totals less what has been paid.");
  FIELD(std::optional<std::string>, oldest_date, "The earliest business date among them; null when none.");
};

}  // namespace tessaron
