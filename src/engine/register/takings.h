#pragma once

#include "model/sale.h"
#include "projection/drawer.h"

/// What the commands that move money ask before they do.
namespace tessaron::engine {

/// Money moves only while a register session is open.
Result<projection::RegisterSession> require_open_register(db::Connection& db);

/// What the row of `tenders` paid of its order, less what has been refunded against it.
const char* refundable_sql();

/// A payment as the commands that come after it need it.
struct TakenTender {
  RECORD(TakenTender);
  FIELD(std::string, order_id);
  FIELD(std::string, business_date);
  FIELD(std::string, method);
  FIELD(std::optional<std::string>, method_id);
  FIELD(i64, tip_minor);
  FIELD(i64, refundable_minor, computed(refundable_sql()),
        "What it paid of its order, less what has been refunded against it.");
  FIELD(std::optional<std::string>, fiscal_receipt_ref);
};

Result<TakenTender> require_tender(db::Connection& db, std::string_view tender_id);

/// The way a refund against this tender has to go.
Result<TenderMethod> refund_method(const TakenTender& tender);

Result<> require_refundable(i64 amount_minor, i64 refundable_minor);

Result<bool> order_has_tenders(db::Connection& db, std::string_view order_id);

}  // namespace tessaron::engine
