#pragma once

#include <span>

#include "model/line.h"
#include "model/order_stamp.h"
#include "model/refund.h"
#include "projection/projector.h"

/// What selling does to the shelf, for the projectors of orders and lines to call.
///
/// The lines of an open order only reserve stock. It leaves when the order is closed or written off, without
/// a movement row: the order is the record of it. A unit's reserved figure is what every open order's lines
/// sum to; each event moves it by what that event changes, so that keeping it costs as much with fifty orders
/// open as with one.
namespace tessaron::projection {

/// Wraps the projector of an event that makes, edits, moves or ends the line `orderItemId`, and the line that
/// it is folded into or that its pieces become, so that each unit that those lines name before or after it
/// takes the difference in what they reserve.
Projector reserving_stock(Projector projector);

/// The same for the line that an event has just added, with `qty_milli` as stored: a line that was not there
/// held nothing, and what it holds now is what the event stamped on it and its modifiers.
Result<> reserve_added_line(db::Connection& db, const Event& event, const std::string& order_id,
                            const ItemAddedPayload& line, i64 qty_milli);

/// Whether an order, its parent and each of its parts reserve stock, read before an event changes the status
/// of any of them, so that afterwards the goods of each that began to reserve are held and those of each that
/// stopped let go. An order that is opened holds nothing yet, and the parts of a split are opened while their
/// parent still reserves, so only the events that end, reopen, split or unsplit an order turn one.
using StockHolders = json::Map<bool>;
Result<StockHolders> stock_holders_around(db::Connection& db, const std::string& order_id);

/// Wraps the projector of such an event that moves no goods on or off the shelf.
Projector reserving_order_stock(Projector projector);

/// For a unit that has just become live: what open orders hold of it while it was not tracked is held all the
/// same. Summed afresh, from the open orders' stock rows that name it.
Result<> refresh_reserved_stock(db::Connection& db, const Event& event, std::string_view unit_id);

/// For an order that has just been closed or written off: stamps its costs, takes its goods off the shelf,
/// and lets go of what it and its parent no longer reserve. `holders` were read before its status changed.
Result<> deplete_order_stock(db::Connection& db, const Event& event, const std::string& order_id,
                             std::span<const LineCost> line_costs, const StockHolders& holders);

/// Undoes that for an order that has just been reopened.
Result<> restore_order_stock(db::Connection& db, const Event& event, const std::string& order_id,
                             const StockHolders& holders);

/// A dish that was made before it was voided is gone all the same.
Result<> waste_voided_line(db::Connection& db, const Event& event, const ItemVoidedPayload& voided);

/// Puts back what the return's handler decided.
Result<> restock_returned_goods(db::Connection& db, const Event& event, std::string_view order_id,
                                const ReturnAppliedPayload& goods);

}  // namespace tessaron::projection
