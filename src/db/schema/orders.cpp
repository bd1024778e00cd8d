/*
 * Defines the orders with their lines and adjustments, and the tallies that reports read instead
 * of adding up old lines. The first group is the record of what was sold, the second sums it by
 * date and can be filled again from it. An order that has stopped being open is named in
 * `orders_to_tally`, and its figures then move into the tallies, so a report must take each order
 * from one side only, or it counts twice. `tally_fills` marks the dates that the tallies cover
 * while old ones are being filled.
 */
#include "db/schema/tables.h"

namespace tessaron::db::schema {

// A line with `qty` 2 and no `qty_milli` counts as 2000. `vat_bp` 0 is a real rate, unlike NULL.
// Tally keys use '' for none, because key columns of a WITHOUT ROWID table refuse NULL.
// `unrated_net_minor` is part of the key, so two unrated lines with nets of 500 and 700 get
// separate rows and each can have the venue's rate applied to its own net.
// `order_discount_share_minor` must stay nullable without a default: a 0 in old rows would hide
// them from `idx_item_tallies_unshared`. An order waiting in `orders_to_tally` has one row,
// however often it changes.
const std::string_view orders_tables = R"sql(
CREATE TABLE orders (
  id                       TEXT PRIMARY KEY,
  business_date            TEXT NOT NULL,
  order_number             INTEGER,       -- called out to guests; permuted within the day
  parent_order_id          TEXT,          -- on the children of a split
  order_number_suffix      INTEGER,       -- 42-1, 42-2 on those children
  receipt_number           INTEGER,       -- one unbroken series, stamped at close
  receipt_series           TEXT,
  order_type               TEXT NOT NULL, -- dine_in, take_away, delivery
  channel                  TEXT NOT NULL,
  brand                    TEXT,          -- NULL on a platform order of several brands
  table_id                 TEXT,
  tab_name                 TEXT,
  status                   TEXT NOT NULL, -- open, closed, voided, written_off, split, unsplit
  source                   TEXT NOT NULL DEFAULT 'pos',
  external_ref             TEXT,
  opened_by_staff_id       TEXT NOT NULL,
  closed_by_staff_id       TEXT,
  served_by_staff_id       TEXT,          -- NULL until handed over: the opener serves
  opened_at                TEXT NOT NULL,
  closed_at                TEXT,
  guest_count              INTEGER,
  note                     TEXT,
  customer_note            TEXT,          -- an outside customer's own words
  age_verified_at          TEXT,
  age_verified_method      TEXT,
  age_verified_min         INTEGER,
  age_verified_by_staff_id TEXT,
  customer_id              TEXT,
  customer_display_name    TEXT,
  customer_vat_exempt      INTEGER NOT NULL DEFAULT 0,
  customer_group_id        TEXT,
  currency                 TEXT,
  currency_digits          INTEGER,
  price_list_id            TEXT,
  created_at               TEXT NOT NULL,
  updated_at               TEXT NOT NULL,
  reservation_id           TEXT
);
CREATE INDEX idx_orders_parent ON orders (parent_order_id);
CREATE INDEX idx_orders_open ON orders (status, opened_at, id) WHERE status = 'open';
CREATE INDEX idx_orders_date ON orders (business_date, status, id);
CREATE INDEX idx_orders_numbered ON orders (business_date) WHERE order_number IS NOT NULL;
CREATE INDEX idx_orders_opened ON orders (opened_at, id);
CREATE INDEX idx_orders_external_ref ON orders (external_ref) WHERE external_ref IS NOT NULL;
CREATE INDEX idx_orders_receipt ON orders (receipt_number);
CREATE INDEX idx_orders_customer ON orders (customer_id) WHERE customer_id IS NOT NULL;

-- Names, prices and rates are copied at sale time, so that a later menu changes no receipt.
CREATE TABLE order_items (
  id               TEXT PRIMARY KEY,
  order_id         TEXT NOT NULL,
  catalog_item_id  TEXT NOT NULL,
  brand            TEXT NOT NULL,
  name             TEXT NOT NULL,
  name_i18n        TEXT,
  qty              INTEGER NOT NULL,
  qty_milli        INTEGER,       -- read as COALESCE(qty_milli, qty * 1000)
  measure          TEXT,          -- NULL: sold by the piece
  price_basis      INTEGER,       -- measures that one unit price buys; NULL: 1
  unit_price_minor INTEGER NOT NULL,
  line_total_minor INTEGER NOT NULL,
  daypart          TEXT,
  course           INTEGER,
  seat             INTEGER,
  status           TEXT NOT NULL, -- pending, fired, no_kitchen, voided, comped
  note             TEXT,
  to_go            INTEGER NOT NULL DEFAULT 0,
  source           TEXT,          -- external_qr, gs1; NULL: from the menu
  prep_area        TEXT,
  vat_bp           INTEGER,       -- NULL: the venue's rate, which is not 0
  vat_bp_natural   INTEGER,       -- the rate an exemption has set aside
  stock_components TEXT,          -- JSON: what selling one moves
  cost_minor       INTEGER,       -- NULL although stamped: a known gap
  cost_stamped     INTEGER NOT NULL DEFAULT 0,
  created_at       TEXT NOT NULL,
  updated_at       TEXT NOT NULL,
  fees_json        TEXT,          -- unused
  external_id      TEXT           -- the platform's id of the line
);
CREATE INDEX idx_order_items_order ON order_items (order_id);
-- The lines given away or taken back, which a report of many days looks for order by order. A line is added
-- and sent outside it, so that a sale writes nothing to it.
CREATE INDEX idx_order_items_waived ON order_items (order_id) WHERE status IN ('voided', 'comped');

CREATE TABLE order_item_modifiers (
  id                TEXT PRIMARY KEY,
  order_item_id     TEXT NOT NULL,
  modifier_group_id TEXT NOT NULL,
  modifier_id       TEXT NOT NULL,
  name              TEXT NOT NULL,
  price_delta_minor INTEGER NOT NULL,
  kind              TEXT NOT NULL DEFAULT 'add', -- add, remove
  stock_components  TEXT,                        -- JSON: what it moves per one of the line
  created_at        TEXT NOT NULL
);
CREATE INDEX idx_oim_item ON order_item_modifiers (order_item_id);

CREATE TABLE discounts (
  id                   TEXT PRIMARY KEY,
  order_id             TEXT NOT NULL,
  order_item_id        TEXT,             -- NULL: on the whole order
  kind                 TEXT NOT NULL,    -- percent, amount
  value                INTEGER NOT NULL, -- basis points or minor units
  amount_minor         INTEGER NOT NULL, -- what it takes off
  reason               TEXT NOT NULL,
  staff_id             TEXT NOT NULL,
  approved_by_staff_id TEXT,
  approved_permission  TEXT,
  removed              INTEGER NOT NULL DEFAULT 0,
  created_at           TEXT NOT NULL
);
CREATE INDEX idx_discounts_order ON discounts (order_id);
CREATE INDEX idx_discounts_item ON discounts (order_item_id) WHERE order_item_id IS NOT NULL;

-- The definitions stamped when the order opened. Amounts follow from the live lines and are not
-- stored.
CREATE TABLE order_charges (
  order_id                  TEXT NOT NULL,
  charge_id                 TEXT NOT NULL,
  label                     TEXT NOT NULL,
  kind                      TEXT NOT NULL DEFAULT 'charge', -- charge, discount
  basis                     TEXT NOT NULL,                  -- percent, fixed_per_order, fixed_per_guest
  percent_bp                INTEGER,
  amount_config_minor       INTEGER,
  applies_to_fixed          INTEGER NOT NULL DEFAULT 0,
  removal_requires_approval INTEGER NOT NULL DEFAULT 1,
  removed                   INTEGER NOT NULL DEFAULT 0,
  created_at                TEXT NOT NULL,
  PRIMARY KEY (order_id, charge_id)
);

CREATE TABLE comps (
  id                   TEXT PRIMARY KEY,
  order_item_id        TEXT NOT NULL,
  amount_minor         INTEGER NOT NULL,
  reason               TEXT NOT NULL,
  staff_id             TEXT NOT NULL,
  approved_by_staff_id TEXT,
  approved_permission  TEXT,
  created_at           TEXT NOT NULL
);
CREATE INDEX idx_comps_item ON comps (order_item_id);

CREATE TABLE voids (
  id                   TEXT PRIMARY KEY,
  order_item_id        TEXT NOT NULL,
  amount_minor         INTEGER NOT NULL,
  reason               TEXT NOT NULL,
  staff_id             TEXT NOT NULL,
  approved_by_staff_id TEXT,
  approved_permission  TEXT,
  was_fired            INTEGER NOT NULL,
  created_at           TEXT NOT NULL
);
CREATE INDEX idx_voids_item ON voids (order_item_id);

-- Orders that were delivered and will never be paid.
CREATE TABLE write_offs (
  id                   TEXT PRIMARY KEY,
  order_id             TEXT NOT NULL,
  business_date        TEXT NOT NULL,    -- the order's day, not the decision's
  amount_minor         INTEGER NOT NULL, -- the balance, frozen at the decision
  reason               TEXT NOT NULL,
  staff_id             TEXT NOT NULL,
  approved_by_staff_id TEXT,
  approved_permission  TEXT,
  created_at           TEXT NOT NULL
);
CREATE INDEX idx_write_offs_order ON write_offs (order_id);
CREATE INDEX idx_write_offs_date ON write_offs (business_date);
CREATE INDEX idx_write_offs_created ON write_offs (created_at);
-- What the orders that are no longer open sold of each item on each of their business dates, by channel,
-- daypart, customer group and platform ('' where there is none), kept by the projection as their lines change,
-- so that a report of many days reads a row for each item of a day rather than every line. A line that has a
-- cost but no rate of VAT of its own stands apart by its net (`unrated_net_minor`, 0 for every other line):
-- its part without VAT follows the venue's rate when the report is read.
CREATE TABLE item_tallies (
  business_date     TEXT NOT NULL,
  brand             TEXT NOT NULL,
  catalog_item_id   TEXT NOT NULL,
  channel           TEXT NOT NULL,
  daypart           TEXT NOT NULL,
  customer_group_id TEXT NOT NULL,
  platform          TEXT NOT NULL,
  unrated_net_minor INTEGER NOT NULL,
  lines             INTEGER NOT NULL, -- every line, sold or not
  sold_lines        INTEGER NOT NULL,
  qty               INTEGER NOT NULL,
  qty_milli         INTEGER NOT NULL,
  gross_minor       INTEGER NOT NULL,
  discount_minor    INTEGER NOT NULL,
  cost_minor        INTEGER NOT NULL,
  costed_net_minor  INTEGER NOT NULL, -- of the lines with a rate of their own
  costed_lines      INTEGER NOT NULL,
  uncosted_lines    INTEGER NOT NULL,
  newest_at         TEXT NOT NULL,    -- the newest line's, sold or not, which names the item
  name              TEXT NOT NULL,
  measure           TEXT,
  -- The sold lines' shares of what was taken off their orders as a whole. NULL where a build that kept none
  -- made the row, which has the tallies filled again.
  order_discount_share_minor INTEGER,
  PRIMARY KEY (business_date, brand, catalog_item_id, channel, daypart, customer_group_id, platform,
               unrated_net_minor)
) WITHOUT ROWID;
CREATE INDEX idx_item_tallies_unshared ON item_tallies (business_date)
  WHERE order_discount_share_minor IS NULL;
-- What the orders that are no longer open add to the totals of each business date, and to each person's sales
-- of each, kept by the projection as they change, beside the open orders, which a report reads as they stand.
-- A row of no orders, tenders nor acts is deleted.
CREATE TABLE day_tallies (
  business_date      TEXT PRIMARY KEY,
  orders             INTEGER NOT NULL,
  tenders            INTEGER NOT NULL,
  gross_minor        INTEGER NOT NULL,
  closed_total_minor INTEGER NOT NULL,
  orders_closed      INTEGER NOT NULL,
  orders_voided      INTEGER NOT NULL,
  guests             INTEGER NOT NULL,
  discounts_minor    INTEGER NOT NULL,
  comps_minor        INTEGER NOT NULL,
  voids_minor        INTEGER NOT NULL,
  tips_minor         INTEGER NOT NULL,
  charges_minor      INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE staff_tallies (
  business_date            TEXT NOT NULL,
  staff_id                 TEXT NOT NULL,
  served                   INTEGER NOT NULL,
  orders                   INTEGER NOT NULL,
  tendered                 INTEGER NOT NULL,
  acts                     INTEGER NOT NULL,
  revenue_minor            INTEGER NOT NULL,
  guests                   INTEGER NOT NULL,
  tips_minor               INTEGER NOT NULL,
  discounts_taken_minor    INTEGER NOT NULL,
  discounts_approved_minor INTEGER NOT NULL,
  comps_taken_minor        INTEGER NOT NULL,
  comps_approved_minor     INTEGER NOT NULL,
  voids_taken_minor        INTEGER NOT NULL,
  voids_approved_minor     INTEGER NOT NULL,
  PRIMARY KEY (business_date, staff_id)
) WITHOUT ROWID;
-- An order whose discount as a whole is shared out over the lines of several brands, as they were entered, is
-- read line by line: its row names it, with its brand empty, and counts its lines.
CREATE TABLE revenue_tallies (
  business_date    TEXT NOT NULL,
  brand            TEXT NOT NULL,
  channel          TEXT NOT NULL,
  platform         TEXT NOT NULL, -- '' for none
  spread_order_id  TEXT NOT NULL, -- '' but on the row of such an order
  lines            INTEGER NOT NULL,
  line_total_minor INTEGER NOT NULL,
  gross_minor      INTEGER NOT NULL,
  PRIMARY KEY (business_date, brand, channel, platform, spread_order_id)
) WITHOUT ROWID;
CREATE TABLE platform_item_tallies (
  business_date   TEXT NOT NULL,
  platform        TEXT NOT NULL,
  brand           TEXT NOT NULL,
  catalog_item_id TEXT NOT NULL,
  lines           INTEGER NOT NULL,
  qty             INTEGER NOT NULL,
  qty_milli       INTEGER NOT NULL,
  gross_minor     INTEGER NOT NULL,
  PRIMARY KEY (business_date, platform, brand, catalog_item_id)
) WITHOUT ROWID;
-- While the tallies of a venue that kept none are being filled, the business dates from which on they hold
-- every order: those before are read from the orders' lines. No row when they hold every date.
-- A turn fills a part of the tallies of the dates after filling_from up to filled_from, the items' first, and
-- the bound moves past those dates only with the last: tallies_filled of them are done, if filling_to is still
-- filled_from.
CREATE TABLE tally_fills (
  id             INTEGER PRIMARY KEY CHECK (id = 1),
  filled_from    TEXT NOT NULL,
  filling_from   TEXT NOT NULL DEFAULT '',
  filling_to     TEXT NOT NULL DEFAULT '',
  tallies_filled INTEGER NOT NULL DEFAULT 0
);
-- The orders that stopped being open, or that changed once they were, whose figures the tallies do not hold:
-- the projection only names them here, off the sale's path, and the engine adds them to the tallies beside
-- the sales. Until then a report reads them from their lines, as it reads the open orders.
CREATE TABLE orders_to_tally (
  order_id      TEXT PRIMARY KEY,
  business_date TEXT NOT NULL -- the order's when it was named, to see by date what waits
) WITHOUT ROWID;
)sql";

}  // namespace tessaron::db::schema
