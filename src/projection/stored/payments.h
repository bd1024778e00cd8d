/*
 * Pairs each record with a table constant that names the SQL table it is written to. The rows hang
 * together by id: a tender names its order and perhaps a check, a refund names the tender it gives
 * back, and a return line names its return. Tenders, refunds, returns and cash movements can also
 * name a register session. Record and table names here are also defined in
 * projection/stored/tenders.h, in the same namespace, so one source file can include only one of
 * the two headers.
 */
#pragma once

#include "db/table.h"
#include "model/sale.h"
#include "projection/stored/approval.h"

/// The rows of money taken and given back, and of the drawer it passes through, as the events that make
/// them write them. `db/schema/payments.cpp` has the tables.
namespace tessaron::projection::stored {

// C++ wants designated initialisers in the order of declaration, so moving a field here can break
// code that fills the record by name.
struct Tender {
  RECORD(Tender);
  FIELD(std::string, id);
  FIELD(std::string, order_id);
  // None when the tender pays towards the order without naming a check.
  FIELD(std::optional<std::string>, check_id);
  FIELD(std::string, business_date);
  FIELD(TenderMethod, method);
  FIELD(std::optional<std::string>, method_id);
  FIELD(std::optional<std::string>, fiscal_path);
  FIELD(std::optional<std::string>, platform);
  FIELD(i64, amount_minor);
  // Not final once inserted: later events add to it or replace it.
  FIELD(i64, tip_minor);
  FIELD(i64, change_minor);
  FIELD(i64, rounding_minor);
  FIELD(std::string, staff_id);
  FIELD(std::optional<std::string>, session_id);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<Tender> tenders{"tenders"};

/// One of the claims into which a bill is split.
struct Check {
  RECORD(Check);
  FIELD(std::string, id);
  FIELD(std::string, order_id);
  FIELD(std::string, kind);
  // Can grow after the split: a surcharge is added while the check stays part paid. With a check
  // of 1000 and a fee of 30, a paid sum of 500 is below 1030, so this becomes 1030; a paid sum of
  // 1030 leaves it at 1000.
  FIELD(i64, amount_minor);
  FIELD(std::optional<i64>, covers);
  FIELD(i64, seq);
  FIELD(std::optional<std::string>, customer_id, personal);
  FIELD(std::optional<std::string>, customer_display_name, personal);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<Check> checks{"checks"};

struct CheckLine {
  RECORD(CheckLine);
  FIELD(std::string, check_id);
  FIELD(std::string, order_item_id);
  FIELD(i64, qty);
  FIELD(i64, amount_minor);
};

inline constexpr db::Table<CheckLine> check_lines{"check_lines"};

// Has no order id of its own: the order is reached through the original tender, or through the
// return where there is one.
struct Refund {
  RECORD(Refund);
  FIELD(std::string, id);
  FIELD(std::string, original_tender_id);
  FIELD(std::string, business_date);
  FIELD(TenderMethod, method);
  FIELD(std::optional<std::string>, method_id);
  FIELD(i64, amount_minor);
  STORED_APPROVAL_FIELDS;
  FIELD(std::optional<std::string>, session_id);
  FIELD(std::optional<std::string>, return_id);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<Refund> refunds{"refunds"};

/// Goods brought back.
struct Return {
  RECORD(Return);
  FIELD(std::string, id);
  FIELD(std::string, order_id);
  FIELD(std::string, business_date);
  // Kept beside the return's own business_date, as goods can come back on a later day than they
  // were sold.
  FIELD(std::string, sale_business_date);
  FIELD(std::string, reason);
  FIELD(bool, beyond_window);
  FIELD(std::string, staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
  FIELD(std::optional<std::string>, session_id);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<Return> returns{"returns"};

struct ReturnLine {
  RECORD(ReturnLine);
  FIELD(std::string, return_id);
  FIELD(std::string, order_item_id);
  FIELD(i64, qty_milli);
  FIELD(bool, restock);
};

inline constexpr db::Table<ReturnLine> return_lines{"return_lines"};

/// A drawer as it opens; its close fills in the rest.
struct RegisterSession {
  RECORD(RegisterSession);
  FIELD(std::string, id);
  FIELD(std::string, business_date);
  FIELD(std::string, device_id);
  FIELD(std::string, opened_by_staff_id);
  FIELD(std::string, opened_at);
  FIELD(i64, opening_float_minor);
  FIELD(std::optional<std::string>, currency);
  FIELD(std::optional<i64>, currency_digits);
};

inline constexpr db::Table<RegisterSession> register_sessions{"register_sessions"};

// Must name a session, while a tender or a refund may go without one.
struct CashMovement {
  RECORD(CashMovement);
  FIELD(std::string, id);
  FIELD(std::string, session_id);
  FIELD(CashMoveKind, kind);
  FIELD(i64, amount_minor);
  FIELD(std::string, reason);
  FIELD(std::string, staff_id);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<CashMovement> cash_movements{"cash_movements"};

}  // namespace tessaron::projection::stored
