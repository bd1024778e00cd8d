/*
 * Supplies the SQL text for stock: the tracked units, the ledger of acts on them, the purchasing
 * documents and a view of what orders consume. A unit's row holds its present figures, and
 * movements point to it by `stock_unit_id`, without a foreign key. The view reads `order_items`
 * and `order_item_modifiers`, which are not created in this text; SQLite looks up a view's tables
 * when the view is used, so those tables may be created later but must exist before the first
 * query.
 */
#include "db/schema/tables.h"

namespace tessaron::db::schema {

// In the view, a line with `qty` 3 and no `qty_milli` counts 3000, and one with `qty_milli` 1250
// counts 1250; a modifier on a line of `qty` 3 counts 3000 either way. `UNION ALL` matters: a
// plain `UNION` would merge two modifiers of one line that have equal components and amounts, and
// so lose stock use. SQLite can use a partial index only if the query's own conditions imply the
// index's `WHERE`, so a search by `expires_at` has to restrict `kind` and `reversed` in the same
// way to profit from the expiry index.
const std::string_view stock_tables = R"sql(
-- Having a row here is what makes a thing tracked.
CREATE TABLE stock_units (
  id              TEXT NOT NULL,              -- item:{brand}:{catalogItemId} or unit:{uuid}
  brand           TEXT,
  catalog_item_id TEXT,
  name            TEXT,
  unit            TEXT,
  on_hand_milli   INTEGER,                    -- NULL: not counted yet, which is not 0
  reserved_milli  INTEGER NOT NULL DEFAULT 0, -- held by open orders
  counted_at      TEXT,
  updated_at      TEXT,
  location        TEXT,
  archived_at     TEXT,                       -- when tracking stopped
  pack_milli      INTEGER,
  pack_code       TEXT,
  reorder_milli   INTEGER,
  par_milli       INTEGER,
  cost_milli      INTEGER,                    -- thousandths of a minor unit
  cost_source     TEXT,                       -- receive, typed, made
  components      TEXT,                       -- JSON: a made unit's recipe per batch
  yield_milli     INTEGER,
  mode            TEXT,                       -- stocked, expanded
  PRIMARY KEY (id)
) WITHOUT ROWID;

-- One row per unit and inventory act. Sales are not among them: the orders record those.
CREATE TABLE stock_movements (
  id              TEXT PRIMARY KEY,
  stock_unit_id   TEXT NOT NULL,
  kind            TEXT NOT NULL,
  delta_milli     INTEGER, -- NULL on a first count
  counted_milli   INTEGER,
  reason          TEXT,
  note            TEXT,
  reference       TEXT,
  lot             TEXT,
  expires_at      TEXT,
  unit_cost_minor INTEGER,
  receive_id      TEXT,
  reversed        INTEGER NOT NULL DEFAULT 0,
  held_milli      INTEGER, -- what fired lines held at a count
  pack_milli      INTEGER,
  make_id         TEXT,
  staff_id        TEXT NOT NULL,
  created_at      TEXT NOT NULL
);
CREATE INDEX idx_stock_movements_unit ON stock_movements (stock_unit_id, created_at);
CREATE INDEX idx_stock_movements_receive
  ON stock_movements (receive_id) WHERE receive_id IS NOT NULL;
CREATE INDEX idx_stock_movements_make ON stock_movements (make_id) WHERE make_id IS NOT NULL;
-- The earliest best-before of each unit that the stock list shows, without reading every delivery of the years.
-- A sale writes no such row, and the waste of a voided line or goods returned leave this index alone.
CREATE INDEX idx_stock_movements_expiry ON stock_movements (stock_unit_id, expires_at)
  WHERE kind IN ('receive', 'made') AND NOT reversed;

-- Purchasing stores its documents whole, as JSON with a revision.
CREATE TABLE purchasing_suppliers (
  id       TEXT PRIMARY KEY,
  document TEXT NOT NULL
);

CREATE TABLE purchase_orders (
  id         TEXT PRIMARY KEY,
  document   TEXT NOT NULL,
  updated_at TEXT NOT NULL
);

CREATE TABLE purchase_receipts (
  receive_id        TEXT PRIMARY KEY,
  purchase_order_id TEXT NOT NULL REFERENCES purchase_orders(id),
  document          TEXT NOT NULL,
  received_at       TEXT NOT NULL,
  business_date     TEXT NOT NULL,
  reversed          INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_purchase_receipts_order ON purchase_receipts (purchase_order_id);

-- What every line and every modifier takes off the shelf. A modifier counts per whole piece.
CREATE VIEW order_item_stock (order_item_id, components, amount_milli) AS
  SELECT id, stock_components, COALESCE(qty_milli, qty * 1000)
    FROM order_items
   WHERE stock_components IS NOT NULL AND stock_components != '[]'
  UNION ALL
  SELECT m.order_item_id, m.stock_components, line.qty * 1000
    FROM order_item_modifiers m JOIN order_items line ON line.id = m.order_item_id
   WHERE m.stock_components IS NOT NULL AND m.stock_components != '[]';
)sql";

}  // namespace tessaron::db::schema
