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

struct TenderView {
  RECORD(TenderView,
         "One payment of an order. A fiscal path without a reference is a receipt that nobody has entered "
         "yet.");
  FIELD(std::string, id);
  FIELD(std::optional<std::string>, check_id);
  FIELD(std::string, method);
  FIELD(std::optional<std::string>, method_id);
  FIELD(std::optional<std::string>, platform);
  FIELD(i64, amount_minor);
  FIELD(i64, tip_minor);
  FIELD(i64, change_minor);
  FIELD(i64, rounding_minor);
  FIELD(i64, refunded_minor);
  FIELD(std::optional<std::string>, fiscal_receipt_ref);
  FIELD(std::optional<std::string>, fiscal_path);
  FIELD(std::string, created_at);
};

}  // namespace tessaron
