#pragma once

#include "db/table.h"
#include "model/check.h"
#include "model/register_view.h"
#include "model/sale.h"
#include "model/tender.h"
#include "projection/stored/approval.h"

/// The rows of money taken and given back, and of the drawer it passes through, as the events that make
/// them write them. `db/schema/tenders.cpp` has the tables.
namespace tessaron::projection::stored {

/// A tender is stored as the order shows it, beside what files it: its order, its day, who took it and in
/// which drawer's session.
struct TenderFiling {
  RECORD(TenderFiling);
  FIELD(std::string, order_id);
  FIELD(std::string, business_date);
  FIELD(std::string, staff_id);
  FIELD(std::optional<std::string>, session_id);
};

inline constexpr db::Table<TenderView, TenderFiling> tenders{"tenders"};

/// One of the claims into which a bill is split.
struct Check {
  RECORD(Check);
  FIELD(std::string, id);
  FIELD(std::string, order_id);
  FIELD(std::string, kind);
  FIELD(i64, amount_minor);
  FIELD(std::optional<i64>, covers);
  FIELD(i64, seq);
  FIELD(std::optional<std::string>, customer_id, personal);
  FIELD(std::optional<std::string>, customer_display_name, personal);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<Check> checks{"checks"};

/// A line of a check is stored as the split stamped it.
struct OfCheck {
  RECORD(OfCheck);
  FIELD(std::string, check_id);
};

inline constexpr db::Table<StampedCheckLine, OfCheck> check_lines{"check_lines"};

struct Refund {
  RECORD(Refund);
  FIELD(std::string, id);
  FIELD(std::string, original_tender_id);
  FIELD(std::string, business_date);
  FIELD(TenderMethod, method);
  FIELD(std::optional<std::string>, method_id);
  FIELD(i64, amount_minor);
  FIELD(Approved, approval, flatten);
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

/// A movement of cash is stored as the drawer shows it.
struct InSession {
  RECORD(InSession);
  FIELD(std::string, session_id);
};

inline constexpr db::Table<CashMovementView, InSession> cash_movements{"cash_movements"};

}  // namespace tessaron::projection::stored
