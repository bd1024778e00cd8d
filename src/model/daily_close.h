/*
 * Describes a business date's closing figures and the queue entry that takes a date's close to the
 * back office. DailyCloseView holds the date's totals, taking RevenueRow and Reductions from the
 * day summary, and breaks them down into charge, payment and item rows. CloseQueueRow keeps the
 * document as text under a revision, and CloseStatus tells how far its delivery has come.
 */
#pragma once

#include "model/day_summary.h"
#include "model/sale.h"

/// What the back office is told about a business date, and the queue in which that waits.
namespace tessaron {

// Unlike DayChargeRow it names no channel: a charge of 300 on one channel and 200 on another is
// one row of 500.
struct CloseChargeRow {
  RECORD(CloseChargeRow);
  FIELD(std::string, charge_id);
  FIELD(std::string, label);
  FIELD(i64, amount_minor);
};

struct ClosePaymentRow {
  RECORD(ClosePaymentRow);
  FIELD(TenderMethod, method);
  FIELD(std::optional<std::string>, platform);
  // 5000 handed over, with 1200 given back in change and 4000 refunded on the date, leaves -200.
  FIELD(i64, amount_minor, "Net of change and of the date's refunds, so it can be negative.");
  FIELD(i64, tip_minor);
};

struct CloseItemSalesRow {
  RECORD(CloseItemSalesRow);
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
  FIELD(std::optional<std::string>, daypart);
  FIELD(i64, qty);
  FIELD(i64, gross_minor);
  FIELD(i64, discount_minor, "The lines' own discounts and their shares of their orders'.");
  FIELD(i64, net_minor, "Never below zero.");
};

struct DailyCloseView {
  RECORD(DailyCloseView, "The figures of one business date that go into the books.");
  FIELD(std::string, business_date);
  FIELD(std::vector<std::string>, z_report_refs, "One per register session that recorded one, as opened.");
  FIELD(std::vector<RevenueRow>, revenue);
  FIELD(Reductions, reductions, flatten);
  FIELD(i64, tips_minor);
  // A bill of 1003 paid with 1005 adds 2; one of 1002 paid with 1000 adds -2.
  FIELD(i64, rounding_minor, defaulted,
        "Cash rounding. Above 0: the drawer took a little more than was billed.");
  FIELD(i64, write_offs_minor, defaulted, "Billed and never collected.");
  FIELD(i64, unsettled_minor, defaulted,
        "The one figure that is not final: it falls as open orders are settled.");
  FIELD(std::optional<std::string>, currency, omit_absent, "Only when the date has exactly one.");
  FIELD(std::optional<i64>, currency_digits, omit_absent);
  // Tells a date with several currencies from one with none, since `currency` is absent for both.
  FIELD(bool, currency_mixed, defaulted);
  FIELD(std::vector<CloseChargeRow>, charges, "One row per charge id, over all channels.");
  FIELD(std::vector<ClosePaymentRow>, payments);
  FIELD(std::vector<CloseItemSalesRow>, item_sales);
};

enum class CloseStatus { Pending, Pushed, Rejected };
// The names pair with the enumerators by position, so both lists have to change together.
WIRE_NAMES(CloseStatus, "pending", "pushed", "rejected");
TYPE_DOC(CloseStatus, "Where a queued close stands. Only queueing it again makes it pending once more.");
WIRE_DOCS(CloseStatus, {"pending", "Waiting for a push, also after one that may be retried."},
          {"pushed", "Accepted by the back office."},
          {"rejected", "Refused by the back office, parked for a manager."});

struct CloseQueueRow {
  RECORD(CloseQueueRow, "A date's close on its way to the back office.");
  FIELD(std::string, business_date);
  FIELD(i64, revision, "Rises whenever the document is replaced.");
  FIELD(std::string, payload);
  FIELD(CloseStatus, status);
  FIELD(i64, attempts);
  FIELD(std::optional<std::string>, last_error);
  FIELD(std::optional<std::string>, warnings, "Those of the successful push, as the text of a JSON list.");
  FIELD(std::optional<std::string>, pushed_at);
};

}  // namespace tessaron
