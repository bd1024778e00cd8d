/*
 * Defines the append-only log of events and the indexes by which it is read. One table holds every
 * type of event, with the details as JSON in `payload`, so the indexes reach into the JSON for the
 * types that are looked up by a value inside it. Adding or changing an index here is enough for an
 * existing file to get it, since `migrate` makes again what differs in its text.
 */
#include "db/schema/tables.h"

namespace tessaron::db::schema {

// Position (1, 900) comes before (2, 1), so comparing `seq` alone across epochs gives a wrong
// order. The primary key refuses a repeated position but not a gap, which is up to the writer. An
// expression index is used only when the query repeats the expression as written here. It is also
// computed on insert, so a row of an indexed type with malformed JSON is refused. The COALESCE
// covers two payload shapes: {"externalOrderId": "x7"} and ["x7"] are both found under 'x7',
// because the path that does not fit gives NULL.
const std::string_view event_log_tables = R"sql(
-- Only ever grows. (epoch, seq) orders the whole log; within an epoch, seq has no gaps.
CREATE TABLE order_events (
  epoch          INTEGER NOT NULL, -- a promotion starts a new one
  seq            INTEGER NOT NULL,
  event_id       TEXT NOT NULL UNIQUE,
  command_id     TEXT NOT NULL,    -- shared by all events of one command
  business_date  TEXT NOT NULL,
  type           TEXT NOT NULL,
  v              INTEGER NOT NULL, -- payload version
  order_id       TEXT,
  actor_staff_id TEXT NOT NULL,    -- a staff id, or a device actor such as "kds"
  device_id      TEXT NOT NULL,
  payload        TEXT NOT NULL,
  created_at     TEXT NOT NULL,
  PRIMARY KEY (epoch, seq)
);
CREATE INDEX idx_order_events_command ON order_events (command_id);
CREATE INDEX idx_order_events_order ON order_events (order_id);
CREATE INDEX idx_order_events_actor ON order_events (actor_staff_id, created_at);
CREATE INDEX idx_order_events_date ON order_events (business_date, type);
CREATE INDEX idx_order_events_device ON order_events (device_id, epoch, seq);

-- What a register report counts. These are partial because a plain index on type tempts the
-- planner away from better ones; a query has to spell its type as a literal to use them.
CREATE INDEX idx_order_events_register_opened
  ON order_events (json_extract(payload, '$.sessionId')) WHERE type = 'register.opened';
CREATE INDEX idx_order_events_register_closed
  ON order_events (json_extract(payload, '$.sessionId')) WHERE type = 'register.closed';
CREATE INDEX idx_order_events_drawer_opened
  ON order_events (json_extract(payload, '$.sessionId')) WHERE type = 'drawer.opened';
CREATE INDEX idx_order_events_receipt_printed
  ON order_events (epoch, seq) WHERE type = 'receipt.printed';

-- What a redaction rewrites, and what the list of kiosks shows.
CREATE INDEX idx_order_events_external_received
  ON order_events (COALESCE(json_extract(payload, '$.externalOrderId'), json_extract(payload, '$[0]')))
  WHERE type = 'external_order.received';
CREATE INDEX idx_order_events_courier_assigned
  ON order_events (json_extract(payload, '$.externalOrderId')) WHERE type = 'external_order.courier_assigned';
CREATE INDEX idx_order_events_kiosk_maintenance
  ON order_events (epoch, seq) WHERE type = 'kiosk.maintenance';
)sql";

}  // namespace tessaron::db::schema
