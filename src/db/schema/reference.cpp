/*
 * Holds one constant, the SQL text that creates the tables for settings, staff, devices, the
 * catalog and its pictures. The text is only data here: it takes effect when a caller runs it. The
 * catalog's tables share `brand` and `catalog_item_id`, but no foreign key joins them, so whatever
 * replaces a brand's document must also bring its item and barcode rows into line.
 */
#include "db/schema/tables.h"

namespace tessaron::db::schema {

// Being `WITHOUT ROWID`, `catalog_items` is stored in key order, which keeps the items of one
// brand together. In `catalog_barcodes` the barcode leads the key, so a lookup by code alone can
// use it and finds the claims of all brands. One code on items A and B makes two rows, while the
// same barcode, brand and item a second time breaks the key.
const std::string_view reference_tables = R"sql(
CREATE TABLE venue_config (
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL
);

CREATE TABLE staff (
  id             TEXT PRIMARY KEY,
  name           TEXT NOT NULL,
  role           TEXT NOT NULL,
  pin_hash       TEXT,                         -- NULL: no PIN yet
  pin_attempts   INTEGER NOT NULL DEFAULT 0,   -- wrong PINs since the last right one
  pin_attempt_at TEXT,
  active         INTEGER NOT NULL DEFAULT 1,
  source         TEXT NOT NULL DEFAULT 'sync', -- sync (the back office's), local
  avatar_url     TEXT
);

CREATE TABLE device_registry (
  id             TEXT PRIMARY KEY,
  name           TEXT NOT NULL,
  role           TEXT NOT NULL, -- master, terminal, kds, display, kiosk, agent
  lan_token_hash TEXT,          -- SHA-256 of the token; NULL once revoked
  active         INTEGER NOT NULL DEFAULT 1,
  last_seen_at   TEXT,
  app_version    TEXT,
  platform       TEXT,
  actor_staff_id TEXT,          -- whom an assistant acts as
  model          TEXT
);

-- Each brand's catalog document. The two tables after it are an index derived from these.
CREATE TABLE catalog_cache (
  brand      TEXT PRIMARY KEY,
  etag       TEXT NOT NULL,
  payload    TEXT NOT NULL,
  fetched_at TEXT NOT NULL
);

CREATE TABLE catalog_items (
  brand           TEXT NOT NULL,
  catalog_item_id TEXT NOT NULL,
  section_id      TEXT NOT NULL,
  payload         TEXT NOT NULL, -- the item's JSON, verbatim
  PRIMARY KEY (brand, catalog_item_id)
) WITHOUT ROWID;

-- A code claimed by two items has two rows, so that a scan sees the collision.
CREATE TABLE catalog_barcodes (
  barcode         TEXT NOT NULL,
  brand           TEXT NOT NULL,
  catalog_item_id TEXT NOT NULL,
  PRIMARY KEY (barcode, brand, catalog_item_id)
);

-- Keyed by URL, since a replaced picture arrives under a new one.
CREATE TABLE image_cache (
  url                TEXT PRIMARY KEY,
  content_type       TEXT NOT NULL,
  bytes              BLOB NOT NULL,
  fetched_at         TEXT NOT NULL,
  thumb_bytes        BLOB, -- NULL: readers fall back to bytes
  thumb_content_type TEXT
);
)sql";

}  // namespace tessaron::db::schema
