/*
 * Defines the commands that take a payment and record its fiscal reference, the events they lead
 * to, and the view of a payment that the front end reads. The applied event adds to its command
 * what was settled on the way: the tender's id, the change, the rounding and the staff member.
 * Fiscalizing names a payment by that id, so it can only follow the applied event. Amounts are
 * whole numbers of the currency's minor unit.
 */
#pragma once

#include "json/record.h"
#include "model/sale.h"

/// Payments taken against an order, and their fiscal references.
namespace tessaron {

struct TenderApplyPayload {
  static constexpr std::string_view type = "tender.apply";
  RECORD(TenderApplyPayload, strict, sparse,
         "One payment. `amountMinor` includes the surcharge; the tip comes on top.");
  FIELD(std::string, order_id);
  FIELD(std::optional<std::string>, check_id, "Required exactly when the order is split into checks.");
  FIELD(TenderMethod, method);
  FIELD(std::optional<std::string>, method_id, "The configured payment option.");
  FIELD(std::optional<std::string>, platform, "Required exactly when the method is platform.");
  // Holds the surcharge already but not the tip: a bill of 1000 with a surcharge of 30 and a tip
  // of 100 is sent as 1030, with 30 and 100 in the next two fields.
  FIELD(i64, amount_minor);
  FIELD(i64, tip_minor, defaulted);
  FIELD(i64, surcharge_minor, defaulted);
};

struct TenderAppliedPayload {
  static constexpr std::string_view type = "tender.applied";
  RECORD(TenderAppliedPayload, sparse,
         "A payment as taken. Amount less change and rounding is what it paid of the order.");
  FIELD(std::string, tender_id);
  FIELD(std::optional<std::string>, check_id);
  FIELD(TenderMethod, method);
  FIELD(std::optional<std::string>, method_id);
  FIELD(std::optional<std::string>, fiscal_path);
  FIELD(std::optional<std::string>, platform);
  // What the customer handed over, not what the order was owed. A cash bill of 998 that is rounded
  // to 995 and paid with 1000 has amount 1000, change 5 and rounding -3, and 1000 - 5 - (-3) = 998
  // goes against the order.
  FIELD(i64, amount_minor);
  FIELD(i64, tip_minor);
  FIELD(i64, change_minor);
  FIELD(i64, rounding_minor, defaulted, "Negative when the cash due was rounded down.");
  FIELD(i64, surcharge_minor, defaulted);
  FIELD(std::optional<std::string>, surcharge_label);
  FIELD(std::string, applied_by_staff_id);
};

struct TenderFiscalizePayload {
  static constexpr std::string_view type = "tender.fiscalize";
  RECORD(TenderFiscalizePayload, strict,
         "Records, once, the reference under which a payment reached the fiscal record.");
  FIELD(std::string, tender_id);
  FIELD(std::string, fiscal_receipt_ref);
};

struct TenderFiscalizedPayload {
  static constexpr std::string_view type = "tender.fiscalized";
  RECORD(TenderFiscalizedPayload, "A payment has its fiscal reference.");
  FIELD(std::string, tender_id);
  FIELD(std::string, fiscal_receipt_ref);
  FIELD(std::string, fiscalized_by_staff_id);
};

/// One payment of an order. Described to the front end by its fields only.
struct TenderView {
  RECORD(TenderView);
  FIELD(std::string, id, "The tender's id, by which refunds, tips and the fiscal reference name it.");
  FIELD(std::optional<std::string>, check_id,
        "The check of a split bill it settled; null on an unsplit order.");
  FIELD(TenderMethod, method, "The kind of payment; `methodId` names the venue's own option.");
  FIELD(
      std::optional<std::string>, method_id,
      "The payment option it was taken on; null on a platform tender and on tenders from before the options.");
  FIELD(std::optional<std::string>, platform, "The delivery platform, exactly when `method` is platform.");
  FIELD(i64, amount_minor, "All that was handed over, a payment fee included.");
  FIELD(i64, tip_minor, "0 when none. It may change later on the same business date.");
  FIELD(i64, change_minor, "The cash handed back; 0 when none.");
  FIELD(i64, rounding_minor,
        "The cash rounding it carried. Amount less change less rounding is what it put against the order.");
  // Worked out by the query and not stored: the subquery adds up the refunds that point at this
  // tender, so refunds of 300 and 200 give 500. COALESCE turns the null sum of a tender without
  // refunds into 0, which the plain i64 needs. The outer query has to select from `tenders` under
  // that name, or `tenders.id` does not resolve.
  FIELD(
      i64, refunded_minor,
      computed("(SELECT COALESCE(SUM(amount_minor), 0) FROM refunds WHERE original_tender_id = tenders.id)"),
      "What has been refunded against it so far.");
  FIELD(std::optional<std::string>, fiscal_receipt_ref,
        "The fiscal receipt's reference; null until recorded.");
  FIELD(std::optional<std::string>, fiscal_path,
        "The fiscal mode it was taken under. Without a reference under a mode, a receipt is missing; under "
        "null, none was owed.");
  FIELD(std::string, created_at, "When it was taken.");
};

}  // namespace tessaron
