/*
 * Defines the customers, the bookings, the inbox of platform orders and the progress of picking
 * them. The tables refer to each other and to `orders` by plain text ids without foreign keys, so
 * the code that writes them has to keep the links right. A booking or a platform order starts with
 * no local order, and `order_id` or `local_order_id` stays NULL until one exists. Names and phones
 * are stored again on the booking and the platform order, beside any customer id, so those rows
 * can be shown without a customer row.
 */
#include "db/schema/tables.h"

namespace tessaron::db::schema {

// `starts_at` is zero-padded from year to minute, so comparing it as text compares times. The key
// of `reservation_resources` stops one booking from naming a table twice, but lets two bookings
// name the same one. The partial indexes of `external_orders` take care with NULL: an accepted
// order with no `last_synced_state` is live because IS NOT treats NULL as different from
// 'completed', where != would give NULL and drop the row. The COALESCE before NOT IN does the same
// for pre-orders. Queries must repeat these conditions to use the indexes. The picking lists
// default to '[]', so a new row reads as an empty JSON array, not NULL.
const std::string_view guests_tables = R"sql(
-- Archived and never deleted, because orders refer to them for good.
CREATE TABLE customers (
  id              TEXT PRIMARY KEY,
  kind            TEXT NOT NULL,                    -- individual, company
  display_name    TEXT NOT NULL,
  legal_name      TEXT,
  legal_name_intl TEXT,
  id_number       TEXT,
  vat_treatment   TEXT NOT NULL DEFAULT 'standard', -- standard, exempt
  vat_payer       TEXT,                             -- yes, no; NULL: unknown
  phone           TEXT,
  email           TEXT,
  address         TEXT,
  contact_person  TEXT,
  contact_phone   TEXT,
  note            TEXT,
  phone_digits    TEXT,                             -- the search key
  vat_number      TEXT,
  country         TEXT,
  group_id        TEXT,
  birth_date      TEXT,
  archived        INTEGER NOT NULL DEFAULT 0,
  created_at      TEXT NOT NULL,
  updated_at      TEXT NOT NULL
);

-- Bookings go by the calendar, not by the business date.
CREATE TABLE reservations (
  id                    TEXT PRIMARY KEY,
  party_name            TEXT NOT NULL,
  customer_id           TEXT,
  customer_display_name TEXT,
  customer_phone        TEXT,
  phone                 TEXT,
  party_size            INTEGER,
  starts_at             TEXT NOT NULL, -- YYYY-MM-DDTHH:MM on the venue's clock
  duration_min          INTEGER NOT NULL,
  note                  TEXT,
  status                TEXT NOT NULL DEFAULT 'booked',
  deposit_minor         INTEGER,
  deposit_note          TEXT,
  order_id              TEXT,          -- opened when the party was seated
  created_by_staff_id   TEXT NOT NULL,
  created_at            TEXT NOT NULL,
  updated_at            TEXT NOT NULL
);
CREATE INDEX idx_reservations_starts ON reservations (starts_at);
CREATE INDEX idx_reservations_order ON reservations (order_id);
CREATE INDEX idx_reservations_customer ON reservations (customer_id) WHERE customer_id IS NOT NULL;

-- A claim is not a lock: the floor plan warns and the staff decide.
CREATE TABLE reservation_resources (
  reservation_id TEXT NOT NULL,
  resource_kind  TEXT NOT NULL, -- table, staff
  resource_id    TEXT NOT NULL,
  PRIMARY KEY (reservation_id, resource_kind, resource_id)
) WITHOUT ROWID;
CREATE INDEX idx_reservation_resources_resource
  ON reservation_resources (resource_kind, resource_id);

-- The inbox of orders from delivery platforms.
CREATE TABLE external_orders (
  id                 TEXT PRIMARY KEY,
  platform           TEXT NOT NULL,
  display_code       TEXT,
  brand              TEXT,          -- NULL: each line carries its own
  status             TEXT NOT NULL, -- pending, accepted, rejected, cancelled
  accept_deadline    TEXT,
  scheduled_for      TEXT,
  payment_type       TEXT NOT NULL,
  customer_name      TEXT,
  customer_phone     TEXT,
  customer_note      TEXT,
  total_minor        INTEGER NOT NULL,
  payload            TEXT NOT NULL, -- JSON: the order as received
  local_order_id     TEXT,
  prep_time_minutes  INTEGER,
  prep_lead_minutes  INTEGER,
  accepted_at        TEXT,
  last_synced_state  TEXT,
  bridge_venue_id    TEXT,
  end_reason         TEXT,
  courier_name       TEXT,
  courier_phone      TEXT,
  courier_eta_at     TEXT,
  decision_request   TEXT,
  ready_soon         TEXT,
  cancel_request     TEXT,
  received_at        TEXT NOT NULL,
  updated_at         TEXT NOT NULL,
  picked_delta_minor INTEGER,       -- basket adjustments, also added to total_minor
  state_history      TEXT           -- JSON: [{state, at}]
);
CREATE INDEX idx_external_orders_received ON external_orders (received_at);
CREATE INDEX idx_external_orders_local ON external_orders (local_order_id);
CREATE INDEX idx_external_orders_status ON external_orders (status);
-- The orders still in play, which the intake's screens read after every change of one.
CREATE INDEX idx_external_orders_live
  ON external_orders (received_at)
  WHERE status = 'pending' OR (status = 'accepted' AND last_synced_state IS NOT 'completed');
-- The orders past the inbox by their last change, which the history tab reads a period or a page of.
CREATE INDEX idx_external_orders_handled
  ON external_orders (updated_at, id)
  WHERE status != 'pending';
-- The pre-orders that the kitchen's board may still have work of: not handed over, turned down or called off.
CREATE INDEX idx_external_orders_scheduled
  ON external_orders (scheduled_for)
  WHERE scheduled_for IS NOT NULL AND COALESCE(last_synced_state, '') NOT IN ('picked_up', 'completed')
    AND status NOT IN ('rejected', 'cancelled');

-- Who is picking a shop order, and what is in the bag so far.
CREATE TABLE external_order_picking (
  external_order_id TEXT PRIMARY KEY,
  picker_staff_id   TEXT,
  picker_device_id  TEXT,
  claimed_at        TEXT,
  packed            TEXT NOT NULL DEFAULT '[]',
  unavailable       TEXT NOT NULL DEFAULT '[]',
  replacements      TEXT NOT NULL DEFAULT '[]',
  updated_at        TEXT NOT NULL
);
)sql";

}  // namespace tessaron::db::schema
