#pragma once

#include <span>

#include "db/connection.h"
#include "model/stock_component.h"

/// What order lines take off the shelf, summed from the components that were stamped on them.
///
/// A bill that was split into shares keeps its lines on the parent order. Those hold their stock like the
/// lines of an open order until the last part is settled, and count as sold from then on.
namespace tessaron::projection {

/// Thousandths by stock unit id.
using StockAmounts = json::Map<i64>;

/// A row of `order_item_stock s`: what one line, or one of its modifiers, was stamped with.
struct LineStock {
  RECORD(LineStock);
  FIELD(std::string, components, column("s.components"), "The stock components, as JSON text.");
  FIELD(i64, amount_milli, column("s.amount_milli"), "How much of the line they are for.");
};

/// The same with the line that it belongs to.
struct LineStockOfLine {
  RECORD(LineStockOfLine);
  FIELD(std::string, order_item_id, column("s.order_item_id"));
  FIELD(LineStock, stock, flatten);
};

/// Adds what one row moves. Each component is rounded by itself.
void add_stock_row(StockAmounts& amounts, const LineStock& row);

/// The same for the components of a row that is yet to be read back: what `add_stock_row` gives for the row
/// that stores them with `amount_milli`.
void add_stock_components(StockAmounts& amounts, std::span<const StampedStockComponent> components,
                          i64 amount_milli);

i64 amount_of(const StockAmounts& amounts, std::string_view unit_id);

/// Of one line and its modifiers, whatever the line's status.
Result<StockAmounts> stock_of_line(db::Connection& db, std::string_view line_id);

/// Of the live lines of the orders `o` that meet an SQL condition.
Result<StockAmounts> stock_of_orders(db::Connection& db, std::string_view condition,
                                     const db::Values& parameters = {});

/// Of one order's live lines.
Result<StockAmounts> stock_of_order(db::Connection& db, std::string_view order_id);

/// The same line by line, by line id: each line's sum is what `stock_of_line` gives it. A line that moves
/// nothing has no entry.
Result<json::Map<StockAmounts>> stock_of_order_by_line(db::Connection& db, std::string_view order_id);

/// What one line and its modifiers were stamped with, whatever the line's status, and of that what it
/// reserves now: all of it while the line is live on an order that reserves stock, nothing otherwise.
struct LineHolding {
  StockAmounts stamped;
  StockAmounts reserved;
};
Result<LineHolding> holding_of_line(db::Connection& db, std::string_view line_id);

/// Of the live lines of open orders.
Result<StockAmounts> reserved_stock_by_unit(db::Connection& db);

/// The same for one unit: only the stock rows that name it are read.
Result<i64> reserved_stock_of_unit(db::Connection& db, std::string_view unit_id);

/// The part of that which the kitchen has: off the shelf already, but not yet off the ledger.
Result<StockAmounts> held_stock_by_unit(db::Connection& db);

/// The order and, when no other part of its split bill is open, the parent: those whose goods leave the shelf
/// when it is settled, and come back when it is reopened.
Result<std::vector<std::string>> orders_settled_with(db::Connection& db, const std::string& order_id);

/// The condition for a line `oi` that is live: not removed, comped or voided. Written as comparisons, since
/// SQLite makes a list of three or more words in `IN` into a table of its own each time a statement runs,
/// which costs more than the few lines that it is asked of.
#define TESSARON_LIVE_LINE_SQL "(oi.status = 'pending' OR oi.status = 'fired' OR oi.status = 'no_kitchen')"
inline constexpr std::string_view live_line_sql = TESSARON_LIVE_LINE_SQL;

/// Joins the orders `o` to their live lines `oi` and those to their stock rows `s`. CROSS fixes that order,
/// so that only the orders asked for are looked at.
inline constexpr std::string_view live_stock_rows_sql = R"(
    CROSS JOIN order_items oi ON oi.order_id = o.id AND )" TESSARON_LIVE_LINE_SQL R"(
    CROSS JOIN order_item_stock s ON s.order_item_id = oi.id)";

/// The condition for an order `o` that reserves stock.
inline constexpr std::string_view reserves_stock_sql = R"(
    o.id IN (SELECT id FROM orders WHERE status = 'open'
             UNION SELECT parent_order_id FROM orders WHERE status = 'open'))";

/// The same for one order `o` at a time, through the index of the parts.
inline constexpr std::string_view holds_stock_sql = R"(
    (o.status = 'open'
     OR EXISTS (SELECT 1 FROM orders part WHERE part.parent_order_id = o.id AND +part.status = 'open')))";

/// The condition for an order `o` whose goods have left the shelf.
inline constexpr std::string_view took_stock_sql = R"(
    (o.status IN ('closed', 'written_off')
     OR o.status = 'split'
        AND NOT EXISTS (SELECT 1 FROM orders WHERE parent_order_id = o.id AND status = 'open')))";

}  // namespace tessaron::projection
