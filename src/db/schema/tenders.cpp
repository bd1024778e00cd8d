/*
 * Supplies the SQL text for money: tenders, the checks that divide an order, refunds, returned
 * goods, and drawer sessions with their cash movements. Rows refer to each other by text ids
 * without foreign keys, so the code that writes them has to keep the references valid. Tenders,
 * checks and returns point to an order, a refund points to its tender, and a `session_id` ties
 * tenders, refunds and returns to a drawer. A return can exist beside a refund or without one,
 * since the link is the refund's nullable `return_id`.
 */
#include "db/schema/tables.h"

namespace tessaron::db::schema {

// If 2000 is handed over for 1850, `change_minor` is 150 and the tender pays 1850. If the order is
// 1852 and the change is still 150, `rounding_minor` is -2, since 2000 - 150 + 2 = 1852. Three
// equal checks on 1000 are 334, 333 and 333 in order of `seq`. A drawer counted at 10450 with
// 10500 expected has `over_short_minor` -50. The indexes on `(session_id, business_date)` also
// serve rows without a session, found by `session_id IS NULL` and a date. A line may stand on
// several checks, but once on each.
const std::string_view payments_tables = R"sql(
-- A tender pays amount_minor - change_minor - rounding_minor of its order.
CREATE TABLE tenders (
  id                 TEXT PRIMARY KEY,
  order_id           TEXT NOT NULL,
  business_date      TEXT NOT NULL,
  method             TEXT NOT NULL,    -- cash, card, platform, other
  method_id          TEXT,             -- the configured method that was tapped
  platform           TEXT,
  amount_minor       INTEGER NOT NULL, -- all that was handed over
  tip_minor          INTEGER NOT NULL DEFAULT 0,
  change_minor       INTEGER NOT NULL DEFAULT 0,
  rounding_minor     INTEGER NOT NULL DEFAULT 0,
  staff_id           TEXT NOT NULL,
  fiscal_receipt_ref TEXT,
  fiscal_path        TEXT,
  session_id         TEXT,             -- NULL: counted by its business date
  check_id           TEXT,             -- NULL: the whole order
  created_at         TEXT NOT NULL
);
CREATE INDEX idx_tenders_order ON tenders (order_id);
CREATE INDEX idx_tenders_date ON tenders (business_date);
CREATE INDEX idx_tenders_check ON tenders (check_id) WHERE check_id IS NOT NULL;
CREATE INDEX idx_tenders_session ON tenders (session_id, business_date);

-- Claims on the total of an order that several people pay. They add up to it exactly.
CREATE TABLE checks (
  id                    TEXT PRIMARY KEY,
  order_id              TEXT NOT NULL,
  kind                  TEXT NOT NULL,    -- amount, line
  amount_minor          INTEGER NOT NULL,
  covers                INTEGER,          -- NULL when money was divided, not the party
  seq                   INTEGER NOT NULL, -- earlier checks take the leftover minor units
  customer_id           TEXT,
  customer_display_name TEXT,
  created_at            TEXT NOT NULL
);
CREATE INDEX idx_checks_order ON checks (order_id);

CREATE TABLE check_lines (
  check_id      TEXT NOT NULL,
  order_item_id TEXT NOT NULL,
  qty           INTEGER NOT NULL,
  amount_minor  INTEGER NOT NULL DEFAULT 0, -- stamped at the split, without charges
  PRIMARY KEY (check_id, order_item_id)
);
CREATE INDEX idx_check_lines_item ON check_lines (order_item_id);

-- A refund is a row of its own and never changes its tender.
CREATE TABLE refunds (
  id                   TEXT PRIMARY KEY,
  original_tender_id   TEXT NOT NULL,
  business_date        TEXT NOT NULL,
  method               TEXT NOT NULL,
  method_id            TEXT,
  amount_minor         INTEGER NOT NULL,
  reason               TEXT NOT NULL,
  staff_id             TEXT NOT NULL,
  approved_by_staff_id TEXT,
  approved_permission  TEXT,
  session_id           TEXT, -- NULL: counted by its business date
  return_id            TEXT, -- NULL: money only, no goods
  created_at           TEXT NOT NULL
);
CREATE INDEX idx_refunds_tender ON refunds (original_tender_id);
CREATE INDEX idx_refunds_session ON refunds (session_id, business_date);
CREATE INDEX idx_refunds_date ON refunds (business_date);
CREATE INDEX idx_refunds_return ON refunds (return_id) WHERE return_id IS NOT NULL;

-- Goods brought back from a closed order.
CREATE TABLE returns (
  id                   TEXT PRIMARY KEY,
  order_id             TEXT NOT NULL,
  business_date        TEXT NOT NULL,
  sale_business_date   TEXT NOT NULL,
  reason               TEXT NOT NULL,
  beyond_window        INTEGER NOT NULL DEFAULT 0,
  staff_id             TEXT NOT NULL,
  approved_by_staff_id TEXT,
  session_id           TEXT,
  created_at           TEXT NOT NULL
);
CREATE INDEX idx_returns_order ON returns (order_id);
CREATE INDEX idx_returns_date ON returns (business_date);

CREATE TABLE return_lines (
  return_id     TEXT NOT NULL,
  order_item_id TEXT NOT NULL,
  qty_milli     INTEGER NOT NULL,
  restock       INTEGER NOT NULL,
  PRIMARY KEY (return_id, order_item_id)
);
CREATE INDEX idx_return_lines_item ON return_lines (order_item_id);

-- A drawer from its opening float to its counted close.
CREATE TABLE register_sessions (
  id                   TEXT PRIMARY KEY,
  business_date        TEXT NOT NULL,
  device_id            TEXT NOT NULL,
  opened_by_staff_id   TEXT NOT NULL,
  opened_at            TEXT NOT NULL,
  opening_float_minor  INTEGER NOT NULL,
  currency             TEXT,
  currency_digits      INTEGER,
  closed_by_staff_id   TEXT,
  closed_at            TEXT,    -- NULL while open
  counted_minor        INTEGER,
  expected_minor       INTEGER,
  over_short_minor     INTEGER, -- counted - expected
  z_report_ref         TEXT,
  open_orders_note     TEXT,
  open_orders_count    INTEGER,
  open_orders_minor    INTEGER,
  grand_payments_minor INTEGER, -- all ever, up to this close; NULL: unknown
  grand_refunds_minor  INTEGER
);
CREATE INDEX idx_register_sessions_open
  ON register_sessions (opened_at, id) WHERE closed_at IS NULL;
CREATE INDEX idx_register_sessions_date ON register_sessions (business_date);

CREATE TABLE cash_movements (
  id           TEXT PRIMARY KEY,
  session_id   TEXT NOT NULL,
  kind         TEXT NOT NULL, -- pay_in, drop, payout, no_sale
  amount_minor INTEGER NOT NULL,
  reason       TEXT NOT NULL,
  staff_id     TEXT NOT NULL,
  created_at   TEXT NOT NULL
);
CREATE INDEX idx_cash_movements_session ON cash_movements (session_id);
)sql";

}  // namespace tessaron::db::schema
