#pragma once

#include <span>

#include "model/line.h"
#include "model/order_stamp.h"
#include "model/refund.h"
#include "projection/projector.h"

/// What selling does to the shelf, for the projectors of orders and lines to call.
///
/// The lines of an open order only reserve stock. It leaves when the order is closed or written off, without
/// a movement row: the order is the record of it. Reserved stock is always summed afresh, so it cannot drift.
namespace tessaron::projection {

/// Wraps the projector of an event that makes, edits, moves or ends the line `orderItemId`, so that it also
/// recomputes the reserved stock of every unit that the line names before or after it.
Projector reserving_stock(Projector projector);

/// For a unit that has just become live: what open orders hold of it while it was not tracked is held all the
/// same.
Result<> refresh_reserved_stock(db::Connection& db, const Event& event, std::string_view unit_id);

/// For an order that has just ended without a sale.
Result<> release_order_stock(db::Connection& db, const Event& event, std::string_view order_id);

/// For an order that has just been closed or written off: stamps its costs and takes its goods off the shelf.
Result<> deplete_order_stock(db::Connection& db, const Event& event, const std::string& order_id,
                             std::span<const LineCost> line_costs);

/// Undoes that for an order that has just been reopened.
Result<> restore_order_stock(db::Connection& db, const Event& event, const std::string& order_id);

/// A dish that was made before it was voided is gone all the same.
Result<> waste_voided_line(db::Connection& db, const Event& event, const ItemVoidedPayload& voided);

/// Puts back what the return's handler decided.
Result<> restock_returned_goods(db::Connection& db, const Event& event, std::string_view order_id,
                                const ReturnAppliedPayload& goods);

}  // namespace tessaron::projection
