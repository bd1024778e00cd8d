/*
 * Pairs two requests with the events that record them: money given back alone, and goods taken
 * back with refunds beside them. A request names what it acts on, a tender or an order and its
 * lines. The applied event adds new ids, the staff member who acted and, where there was one, the
 * approver. A refund request has no payment method to choose, since the money returns the way it
 * came; the event then records which way that was.
 */
#pragma once

#include "json/record.h"
#include "model/envelope.h"
#include "model/return_line.h"
#include "model/sale.h"

/// Money going back to a guest: on its own, or together with returned goods.
namespace tessaron {

struct RefundApplyPayload {
  static constexpr std::string_view type = "refund.apply";
  RECORD(RefundApplyPayload, strict, sparse, "Gives money back against one of today's payments.");
  FIELD(std::string, original_tender_id);
  // In minor units: 1250 is 12.50 in a currency with two digits.
  FIELD(i64, amount_minor);
  FIELD(std::string, reason);
  FIELD(std::optional<Approval>, approval);
};

struct RefundAppliedPayload {
  static constexpr std::string_view type = "refund.applied";
  RECORD(RefundAppliedPayload, sparse, "Money went back the way it came.");
  FIELD(std::string, refund_id);
  FIELD(std::string, original_tender_id);
  FIELD(TenderMethod, method);
  FIELD(std::optional<std::string>, method_id);
  FIELD(i64, amount_minor);
  FIELD(std::string, reason);
  FIELD(std::string, refunded_by_staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
};

struct ReturnApplyPayload {
  static constexpr std::string_view type = "return.apply";
  RECORD(ReturnApplyPayload, strict, sparse,
         "Takes goods of a closed order back, with any refunds against that order's payments.");
  FIELD(std::string, order_id);
  FIELD(std::vector<ReturnLineInput>, lines);
  FIELD(std::vector<ReturnRefundInput>, refunds);
  FIELD(std::string, reason);
  FIELD(std::optional<Approval>, approval);
};

struct ReturnAppliedPayload {
  static constexpr std::string_view type = "return.applied";
  RECORD(ReturnAppliedPayload, sparse,
         "Goods came back. A return beyond the window is recorded as such, not refused.");
  // The payload has no order id beside this one; its lines lead back by order item, its refunds by
  // tender.
  FIELD(std::string, return_id);
  FIELD(std::vector<ReturnedLine>, lines);
  FIELD(std::vector<ReturnRefund>, refunds);
  FIELD(std::string, reason);
  // Kept with the window so that the event explains its own flag: with a window of 14 days, a sale
  // 20 days back gives `beyond_window` true.
  FIELD(std::string, sale_business_date);
  FIELD(i64, window_days);
  FIELD(bool, beyond_window);
  FIELD(std::string, returned_by_staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
};

}  // namespace tessaron
