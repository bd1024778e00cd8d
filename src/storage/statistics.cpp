/*
 * Measures a database: its bytes on disk, its content by kind, its rows, its age and the work
 * still open in it. measure_database fills one record from helpers that run their own queries, and
 * the first failure ends it without a result. The outstanding work and the last business date can
 * also be asked for alone; the full measure calls the same two functions, so the rules for both
 * stand in one place.
 */
#include "storage/statistics.h"

#include "db/sync_state.h"
#include "engine/core/venue_database.h"
#include "model/offline_order.h"
#include "storage/disk.h"

namespace tessaron::storage {
namespace {

using Text = std::optional<std::string>;

Result<StorageSize> measure_size(db::Connection& db, const fs::path& file) {
  // A size that cannot be read counts as 0. For the write-ahead log that is ordinary, as the file
  // need not exist.
  const auto db_bytes = static_cast<i64>(size_of(file).value_or(0));
  const auto wal_bytes = static_cast<i64>(size_of(file.string() + "-wal").value_or(0));
  // SQLite keeps free pages for reuse until a vacuum: 250 of them at 4096 bytes make 1,024,000
  // reclaimable bytes.
  const auto free_pages = TRY(db.one<i64>("PRAGMA freelist_count"));
  const auto page_bytes = TRY(db.one<i64>("PRAGMA page_size"));
  return StorageSize{.db_bytes = db_bytes,
                     .wal_bytes = wal_bytes,
                     .total_bytes = db_bytes + wal_bytes,
                     .reclaimable_bytes = free_pages * page_bytes};
}

// SUM over no rows is NULL, hence the COALESCE. The two image sums have one each, since a NULL on
// either side would make the whole addition NULL.
Result<ContentBytes> measure_content(db::Connection& db) {
  return db.one<ContentBytes>(R"sql(
      SELECT (SELECT COALESCE(SUM(LENGTH(payload)), 0) FROM order_events) AS log_bytes,
             (SELECT COALESCE(SUM(LENGTH(bytes)), 0) + COALESCE(SUM(LENGTH(thumb_bytes)), 0)
              FROM image_cache) AS images_bytes,
             (SELECT COALESCE(SUM(LENGTH(payload)), 0) FROM catalog_cache) AS catalog_bytes,
             (SELECT COALESCE(SUM(LENGTH(payload)), 0) FROM close_queue) AS close_queue_bytes)sql");
}

Result<DatabaseCounts> count_rows(db::Connection& db) {
  auto counts = TRY(db.one<DatabaseCounts>(R"sql(
      SELECT (SELECT COUNT(*) FROM order_events) AS events,
             (SELECT COUNT(*) FROM orders) AS orders,
             (SELECT COUNT(*) FROM tenders) AS tenders,
             (SELECT COUNT(*) FROM register_sessions) AS register_sessions,
             (SELECT COUNT(*) FROM staff) AS staff,
             (SELECT COUNT(*) FROM device_registry WHERE active = 1) AS active_devices,
             (SELECT COUNT(*) FROM image_cache) AS cached_images)sql"));
  const auto outstanding = TRY(count_outstanding_work(db));
  counts.unfinished = outstanding.unfinished;
  return counts;
}

}  // namespace

Result<DatabaseStats> measure_database(db::Connection& db, const fs::path& file) {
  DatabaseStats stats{.db_file = file.filename()};
  stats.size = TRY(measure_size(db, file));
  stats.content = TRY(measure_content(db));
  stats.counts = TRY(count_rows(db));

  const auto created_at = TRY(db::read_sync_state(db, db::SyncKey::created_at));
  // Over an empty log this still gives one row, with NULL in both columns, so both are optional.
  const auto [oldest, newest] =
      TRY(db.one<std::pair<Text, Text>>("SELECT MIN(created_at), MAX(created_at) FROM order_events"));
  // The file's own note goes first, then the oldest event. With neither, the basis is Unused and
  // `since` stays empty.
  stats.age_basis = created_at ? AgeBasis::Created : oldest ? AgeBasis::FirstActivity : AgeBasis::Unused;
  stats.since = created_at ? created_at : oldest;
  stats.last_event_at = newest;

  stats.first_business_date = TRY(db.one<Text>("SELECT MIN(business_date) FROM order_events"));
  stats.last_business_date = TRY(last_event_business_date(db));
  stats.epoch = TRY(engine::read_venue_epoch(db));
  stats.schema_app_version = TRY(db::read_sync_state(db, db::SyncKey::schema_app_version));
  return stats;
}

Result<Outstanding> count_outstanding_work(db::Connection& db) {
  auto outstanding = TRY(db.one<Outstanding>(R"sql(
      SELECT (SELECT COUNT(*) FROM offline_commands WHERE status = ?1) AS pending_offline_commands,
             (SELECT COUNT(*) FROM orders WHERE status = 'open') AS open_orders,
             (SELECT COUNT(*) FROM register_sessions WHERE closed_at IS NULL) AS open_register_sessions)sql",
                                             OfflineStatus::Pending));
  outstanding.pending_close_dates = TRY(db.all<std::string>(
      "SELECT business_date FROM close_queue WHERE status = 'pending' ORDER BY business_date"));
  // Taken from the dates just read, not from a second query, so that the number and the list
  // agree.
  outstanding.unfinished.pending_closes = std::ssize(outstanding.pending_close_dates);
  return outstanding;
}

Result<std::optional<std::string>> last_event_business_date(db::Connection& db) {
  return db.one<Text>("SELECT MAX(business_date) FROM order_events");
}

}  // namespace tessaron::storage
