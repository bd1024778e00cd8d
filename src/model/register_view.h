#pragma once

#include "json/record.h"

/// What the till shows of a cash drawer, and of the orders that are open when it is counted.
namespace tessaron {

struct CashMovementView {
  RECORD(CashMovementView, "One pay-in, drop, payout or no-sale of a register session.");
  FIELD(std::string, id);
  FIELD(std::string, kind);
  FIELD(i64, amount_minor);
  FIELD(std::string, reason);
  FIELD(std::string, staff_id);
  FIELD(std::string, created_at);
};

struct RegisterPaymentRow {
  RECORD(RegisterPaymentRow,
         "One payment method's share of a session, net of change and with cash rounding left in.");
  FIELD(std::string, method);
  FIELD(i64, count);
  FIELD(i64, amount_minor);
};

struct RegisterView {
  RECORD(RegisterView,
         "A session with the cash expected in its drawer: the X report while open, the Z copy once closed.");
  FIELD(std::string, session_id);
  FIELD(std::string, business_date);
  FIELD(i64, session_seq, "Position within its business date, from 1.");
  FIELD(std::string, opened_by_staff_id);
  FIELD(std::string, opened_at);
  FIELD(std::optional<std::string>, closed_at);
  FIELD(std::optional<std::string>, closed_by_staff_id);
  FIELD(i64, opening_float_minor);
  FIELD(i64, cash_tendered_minor);
  FIELD(i64, cash_change_minor);
  FIELD(i64, cash_tips_minor, "They stay in the drawer until they are dropped.");
  FIELD(i64, cash_refunds_minor);
  FIELD(i64, pay_ins_minor);
  FIELD(i64, drops_minor, "Drops and payouts.");
  FIELD(i64, expected_minor);
  FIELD(i64, earlier_days_minor, "The part of the expected cash that settled orders of earlier dates.");
  FIELD(std::optional<std::string>, open_orders_note, "Frozen at the close, like the two below.");
  FIELD(std::optional<i64>, open_orders_count);
  FIELD(std::optional<i64>, open_orders_minor);
  FIELD(std::vector<CashMovementView>, movements);
  FIELD(std::vector<RegisterPaymentRow>, payments);
  FIELD(i64, refunds_count);
  FIELD(i64, refunds_minor);
  FIELD(i64, receipts_original);
  FIELD(i64, receipts_copy);
  FIELD(i64, no_sale_count);
  FIELD(i64, drawer_opens);
  FIELD(std::optional<i64>, grand_payments_minor, "Since the venue's first sale; frozen at the close.");
  FIELD(std::optional<i64>, grand_refunds_minor);
};

struct RegisterSessionRow {
  RECORD(RegisterSessionRow,
         "One line of the register book. The closing figures are null while the session is open.");
  FIELD(std::string, session_id);
  FIELD(std::string, business_date);
  FIELD(i64, session_seq);
  FIELD(std::string, opened_by_staff_id);
  FIELD(std::string, opened_at);
  FIELD(i64, opening_float_minor);
  FIELD(std::optional<std::string>, closed_by_staff_id);
  FIELD(std::optional<std::string>, closed_at);
  FIELD(std::optional<i64>, counted_minor);
  FIELD(std::optional<i64>, expected_minor);
  FIELD(std::optional<i64>, over_short_minor, "Counted less expected.");
  FIELD(std::optional<std::string>, z_report_ref);
};

struct OpenOrderRow {
  RECORD(OpenOrderRow,
         "An order that is open as the drawer is counted, with what it owes and who has it now.");
  FIELD(std::string, id);
  FIELD(std::string, business_date);
  FIELD(std::optional<i64>, order_number);
  FIELD(std::optional<std::string>, table_id);
  FIELD(std::optional<std::string>, tab_name);
  FIELD(std::string, opened_at);
  FIELD(i64, outstanding_minor);
  FIELD(std::string, staff_id);
};

struct OpenOrdersSummary {
  RECORD(OpenOrdersSummary,
         "The open orders of all business dates. A drawer may close over them, but never silently.");
  FIELD(i64, count);
  FIELD(i64, unsettled_minor);
  FIELD(std::optional<std::string>, oldest_date);
};

}  // namespace tessaron
