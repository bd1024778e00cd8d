/*
 * Defines what the kitchen's screens work from: tickets, the order lines on them, the calls raised
 * about them, and the switch that pauses the kiosks. A ticket's status is stored although it
 * follows from its items, so whoever changes an item's `kitchen_state` has to bring the ticket up
 * to date as well.
 */
#include "db/schema/tables.h"

namespace tessaron::db::schema {

// With one item 'ready' and another 'in_progress', the ticket is 'in_progress'. The lowest status
// goes by the steps of the work, not by the text: 'in_progress' sorts before 'new', so a plain MIN
// over the column would be wrong. The key of `kds_ticket_items` is the pair, so an order line may
// stand on several tickets, and finding them by line needs the index of its own. CHECK (id = 1)
// limits `kiosk_pause` to a single row, which a change has to replace or update. That row may also
// be absent, so a reader has to cope with none.
const std::string_view kitchen_tables = R"sql(
-- One firing of an order's lines to one station. Its status is the lowest among its live items.
CREATE TABLE kds_tickets (
  id         TEXT PRIMARY KEY,
  order_id   TEXT NOT NULL,
  station    TEXT NOT NULL,
  status     TEXT NOT NULL, -- new, in_progress, ready, served
  course     INTEGER,
  fired_at   TEXT NOT NULL,
  started_at TEXT,
  ready_at   TEXT,
  served_at  TEXT
);
CREATE INDEX idx_kds_tickets_order ON kds_tickets (order_id);
CREATE INDEX idx_kds_tickets_live ON kds_tickets (order_id) WHERE status != 'served';

CREATE TABLE kds_ticket_items (
  ticket_id     TEXT NOT NULL,
  order_item_id TEXT NOT NULL,
  kitchen_state TEXT NOT NULL DEFAULT 'new',
  started_at    TEXT,
  ready_at      TEXT,
  served_at     TEXT,
  PRIMARY KEY (ticket_id, order_item_id)
);
CREATE INDEX idx_kds_ticket_items_item ON kds_ticket_items (order_item_id);

-- A call from the kitchen to the front, kept until somebody acknowledges it.
CREATE TABLE ticket_flags (
  id                 TEXT PRIMARY KEY,
  ticket_id          TEXT NOT NULL,
  reason             TEXT NOT NULL,
  order_item_ids     TEXT, -- JSON; NULL: the whole ticket
  raised_at          TEXT NOT NULL,
  raised_by_staff_id TEXT NOT NULL
);
CREATE INDEX idx_ticket_flags_ticket ON ticket_flags (ticket_id);

-- A read table rather than a setting, so that the log says who stopped the kiosks and when.
CREATE TABLE kiosk_pause (
  id                  INTEGER PRIMARY KEY CHECK (id = 1),
  paused              INTEGER NOT NULL,
  reason              TEXT,
  changed_by_staff_id TEXT NOT NULL,
  changed_at          TEXT NOT NULL
);
)sql";

}  // namespace tessaron::db::schema
