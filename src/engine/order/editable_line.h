#pragma once

#include "db/connection.h"
#include "model/line.h"
#include "model/line_view.h"

/// The guard that every command on an existing line passes first.
namespace tessaron::engine {

struct EditableLine {
  RECORD(EditableLine);
  FIELD(std::string, id);
  FIELD(std::string, order_id);
  FIELD(LineStatus, status);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, brand);
  FIELD(std::string, name);
  FIELD(i64, qty);
  FIELD(i64, qty_milli, computed(line_qty_milli_sql));
  FIELD(std::optional<std::string>, measure, "Absent on a line sold by the piece.");
  FIELD(i64, price_basis, computed("COALESCE(oi.price_basis, 1)"));
  FIELD(i64, unit_price_minor);
  FIELD(i64, modifier_delta_minor, computed(R"sql((
      SELECT COALESCE(SUM(price_delta_minor), 0) FROM order_item_modifiers WHERE order_item_id = oi.id))sql"),
        "What its modifiers add to the unit price together.");
  FIELD(i64, line_total_minor);
  FIELD(std::optional<std::string>, note);
  FIELD(std::optional<std::string>, source);

  bool unseen_by_kitchen() const { return status == LineStatus::Pending || status == LineStatus::NoKitchen; }
};

/// Refuses a line that is missing, on an order that is not open, a share of a split bill, or on an order
/// whose checks have already counted it.
Result<EditableLine> load_editable_line(db::Connection& db, std::string_view line_id);

/// Refuses a line that was comped or voided.
Result<> require_live(const EditableLine& line);

/// What the line's discounts take off. A split leaves copies of them on other orders, which do not count.
Result<i64> line_discount_total(db::Connection& db, const EditableLine& line);

/// Refuses a change that would leave the line worth less than its discounts.
Result<> require_discounts_within(db::Connection& db, const EditableLine& line, i64 new_total_minor);

}  // namespace tessaron::engine
