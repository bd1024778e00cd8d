#pragma once

#include "db/connection.h"
#include "json/record.h"

/// The money of a register session. The close and the reports both take their figures from here.
namespace tessaron::projection {

struct RegisterSession {
  RECORD(RegisterSession);
  FIELD(std::string, id);
  FIELD(std::string, business_date);
  FIELD(i64, opening_float_minor);
};

/// The venue's one open session, if any.
Result<std::optional<RegisterSession>> query_open_register_session(db::Connection& db);

/// Picks a session's tenders or refunds, given its id as ?1 and its business date as ?2. What was recorded
/// without a session counts by its date.
inline constexpr std::string_view in_session_sql =
    "(session_id = ?1 OR (session_id IS NULL AND business_date = ?2))";

/// All that went into a drawer and came out of it.
struct DrawerCash {
  RECORD(DrawerCash);
  FIELD(i64, float_minor);
  FIELD(i64, tendered_minor);
  FIELD(i64, change_minor);
  FIELD(i64, tips_minor);
  FIELD(i64, refunds_minor);
  FIELD(i64, pay_ins_minor);
  FIELD(i64, drops_minor);

  /// Cash rounding plays no part: a drawer holds what was handed over less the change.
  i64 expected_minor() const {
    return float_minor + tendered_minor - change_minor + tips_minor - refunds_minor + pay_ins_minor -
           drops_minor;
  }
};

Result<DrawerCash> drawer_cash(db::Connection& db, const RegisterSession& session);

struct GrandTotals {
  RECORD(GrandTotals);
  FIELD(i64, payments_minor, "Net of change.");
  FIELD(i64, refunds_minor);
};

/// Every payment and refund since the venue's first sale, as of now. `session` must be the open one.
Result<GrandTotals> cash_totals(db::Connection& db, const RegisterSession& session);

}  // namespace tessaron::projection
