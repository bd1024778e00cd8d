#include "lan/replica/replica_store.h"

#include <set>

#include "base/log.h"
#include "base/text.h"
#include "config/reference_tables.h"
#include "db/sync_state.h"
#include "engine/core/promotion_cursor.h"
#include "engine/core/venue_database.h"
#include "lan/replica/bulk_copy.h"
#include "projection/order_tally.h"
#include "projection/read_model.h"
#include "storage/write_back.h"

namespace tessaron::lan {
namespace {

using engine::LogPosition;

/// SQLite's own default for when a commit checkpoints.
constexpr int checkpoint_pages = 1000;

/// While a snapshot loads, in KiB: a table's key takes its rows anywhere, and SQLite's own cache of 2 MB
/// would spill and read back its pages all along; the table's other indexes, made after its rows, sort in as
/// much.
constexpr int loading_cache_kib = 128 * 1024;

/// While a snapshot loads, the schema's pages are read again after this many rows, which keeps them in the
/// cache.
constexpr i64 rows_between_schema_reads = 20000;

/// A checkpoint beside a writer that never pauses copies only what was there when it began, and the log
/// starts again from its beginning only after one has copied it all: past this, the writer checkpoints
/// itself.
constexpr int longest_log_pages = 3 * checkpoint_pages;

/// What does not read counts as nothing applied, which a snapshot mends.
Result<LogPosition> read_replica_cursor(db::Connection& db) {
  const auto stored = TRY(db::read_sync_state(db, db::SyncKey::replica_cursor)).value_or("");
  const auto pieces = split(stored, ':');
  if (pieces.size() != 2) return LogPosition{};
  const auto epoch = parse_integer(pieces[0]);
  const auto seq = parse_integer(pieces[1]);
  return epoch && seq ? LogPosition{*epoch, *seq} : LogPosition{};
}

Result<> write_replica_cursor(db::Connection& db, LogPosition cursor) {
  return db::write_sync_state(db, db::SyncKey::replica_cursor,
                              fmt::format("{}:{}", cursor.epoch, cursor.seq));
}

/// The venue epoch that a database is in is that of the events it holds, which on a replica is its
/// cursor's. Only a snapshot moves the cursor into another epoch.
Result<> write_venue_epoch(db::Connection& db, LogPosition cursor) {
  return db::write_sync_state(db, db::SyncKey::venue_epoch, std::to_string(cursor.epoch));
}

/// An older build followed its master into a new epoch without saying so in the file, and went on naming
/// the one it started in. A replica steers by its cursor alone, so a file that cannot be mended still serves.
void mend_venue_epoch(db::Connection& db, LogPosition cursor) {
  if (cursor == LogPosition{}) return;
  const auto mended = [&]() -> Result<> {
    const auto named = TRY(db::read_sync_state(db, db::SyncKey::venue_epoch)).value_or("0");
    return named == std::to_string(cursor.epoch) ? Result<>{} : write_venue_epoch(db, cursor);
  }();
  if (!mended) log::warn("replica: the venue epoch stays as it was: {}", mended.error().describe());
}

}  // namespace

ReplicaStore::ReplicaStore(const fs::path& file, db::Connection db, LogPosition cursor)
    : file_(file), directory_(file.parent_path()), db_(std::move(db)), cursor_(cursor), readers_(file) {
  db_.checkpoint_by_hand([this](int pages) {
    log_too_long_ = pages >= longest_log_pages;
    // Asked again after each commit, the thread would hold the checkpoint for ever, and the writer's own
    // would find it taken each time: left alone, the thread ends the one that it is in.
    if (pages < checkpoint_pages || log_too_long_) return;
    const std::lock_guard lock(checkpoint_mutex_);
    checkpoint_asked_ = true;
    checkpoint_due_.notify_one();
  });
  checkpointer_ = std::jthread([this](std::stop_token stop) { checkpoint_when_asked(stop); });
}

void ReplicaStore::checkpoint_when_asked(std::stop_token stop) {
  std::optional<db::Connection> own;
  while (true) {
    {
      std::unique_lock lock(checkpoint_mutex_);
      if (!checkpoint_due_.wait(lock, stop, [&] { return checkpoint_asked_; })) return;
      checkpoint_asked_ = false;
    }
    if (!own) {
      auto opened = db::Connection::open(file_);
      if (!opened) {
        log::warn("replica: no connection to checkpoint with: {}", opened.error().describe());
        continue;
      }
      own = std::move(*opened);
    }
    // Beside the writer; what a reader still holds is copied by a later one.
    if (const auto done = own->run_script("PRAGMA wal_checkpoint(PASSIVE)"); !done) {
      log::warn("replica: checkpoint failed: {}", done.error().describe());
    }
  }
}

Result<std::unique_ptr<ReplicaStore>> ReplicaStore::open(const fs::path& file, db::Connection db) {
  const auto cursor = TRY(read_replica_cursor(db));
  mend_venue_epoch(db, cursor);
  return std::unique_ptr<ReplicaStore>(new ReplicaStore(file, std::move(db), cursor));
}

LogPosition ReplicaStore::cursor() {
  const std::lock_guard lock(mutex_);
  return cursor_;
}

void ReplicaStore::await(LogPosition position, std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  advanced_.wait_for(lock, patience, [&] { return cursor_ >= position; });
}

Result<std::optional<std::string>> ReplicaStore::event_id_at(LogPosition position) {
  const std::lock_guard lock(mutex_);
  return db_.maybe<std::string>("SELECT event_id FROM order_events WHERE epoch = ?1 AND seq = ?2",
                                position.epoch, position.seq);
}

Result<ReplicaStore::Arrival> ReplicaStore::apply_event(const Event& event) {
  return TRY(apply_events({&event, 1})).front();
}

Result<std::vector<ReplicaStore::Arrival>> ReplicaStore::apply_events(std::span<const Event> events) {
  const std::lock_guard lock(mutex_);
  std::vector<Arrival> arrivals;
  auto reached = cursor_;
  const auto arrival_of = [&](const Event& event) {
    if (event.epoch != reached.epoch) return Arrival::Gap;
    if (event.seq <= reached.seq) return Arrival::AlreadyHeld;
    if (event.seq - 1 != reached.seq) return Arrival::Gap;
    return Arrival::Applied;
  };
  for (const auto& event : events) {
    arrivals.push_back(arrival_of(event));
    if (arrivals.back() == Arrival::Gap) break;
    if (arrivals.back() == Arrival::Applied) reached = {event.epoch, event.seq};
  }
  if (reached == cursor_) return arrivals;

  TRY(advance_to(reached, [&]() -> Result<> {
    for (std::size_t at = 0; at < arrivals.size(); ++at) {
      // The stream does not say who acted, or on which device.
      if (arrivals[at] == Arrival::Applied) TRY(projection::store_event(db_, events[at], "", ""));
    }
    // Beside the master's stream rather than the sales, whose commands the master commits: the orders that
    // are no longer open go into the tallies at once.
    return projection::fold_all_orders(db_);
  }));
  return arrivals;
}

void ReplicaStore::checkpoint_if_too_long() {
  if (!std::exchange(log_too_long_, false)) return;
  if (const auto done = db_.run_script("PRAGMA wal_checkpoint(PASSIVE)"); !done) {
    log::warn("replica: checkpoint failed: {}", done.error().describe());
  }
}

Result<> ReplicaStore::apply_snapshot(ReceiveSnapshot receive, OwnLog own_log,
                                      const std::function<Result<>()>& before_commit) {
  const std::lock_guard lock(mutex_);
  // A snapshot is as large as the venue. On its way through the log and into the file it is handed to the
  // disk as it comes, so that neither the commit nor the checkpoint syncs it all at once.
  storage::WriteBackBeside writing({wal_file(), file_});
  const auto cache_pages = TRY(db_.one<i64>("PRAGMA cache_size"));
  TRY(db_.run_script(fmt::format("PRAGMA cache_size = -{}", loading_cache_kib)));
  const ScopeExit cache_again(
      [&] { (void)db_.run_script(fmt::format("PRAGMA cache_size = {}", cache_pages)); });
  // SQLite writes a page that this transaction has already put into the log over its frame there, and the
  // commit then reads back every frame from that one on to compute its checksum again and writes each one's
  // header: for a venue's snapshot, the whole log once more. So no page changes again once it may have left
  // the cache: the indexes are all dropped first and all made again at the end, with the schema's pages,
  // which both change, read now and then between so that they stay in the cache (SQLite writes out the
  // changed page used least lately first); each table is emptied only just before its rows; and the cursor
  // is written before the cache is written out.
  LogPosition position;
  TRY(db_.transaction([&]() -> Result<> {
    TRY(begin_loading_read_tables(db_));
    const auto indexes = TRY(drop_read_table_indexes(db_));
    std::set<std::string_view> filled;
    i64 rows = 0;
    const auto fill = [&](SpooledDocument& snapshot, std::string_view table) -> Result<> {
      if (!filled.insert(table).second) return failed("the snapshot holds the table {} twice", table);
      return copy_read_table(db_, snapshot, table, [&] {
        writing.keep_up();
        // What it reads does not matter, and neither does a failure.
        if (++rows % rows_between_schema_reads == 0) (void)db_.one<i64>("SELECT count(*) FROM sqlite_schema");
      });
    };
    const auto snapshot = TRY(receive([&](SpooledDocument& snapshot, std::string_view path) -> Result<> {
      const auto table = read_table_of_list(path);
      return table ? fill(snapshot, *table) : Result<>{};
    }));
    position = TRY(snapshot_position(*snapshot));
    for (const auto table : projection::read_tables) {
      if (!filled.contains(table)) TRY(fill(*snapshot, table));
    }
    for (const auto& index : indexes) TRY(db_.run(index));
    const i64 last_kept_seq = own_log == OwnLog::Keep ? position.seq : 0;
    TRY(db_.run("DELETE FROM order_events WHERE epoch = ?1 AND seq > ?2", position.epoch, last_kept_seq));
    if (position != cursor_ || own_log == OwnLog::Discard) TRY(projection::note_skipped_events(db_));
    // The events skipped may have redacted a platform order whose customer the events kept still name.
    TRY(projection::carry_redactions_into_log(db_));
    if (before_commit) TRY(before_commit());
    TRY(write_replica_cursor(db_, position));
    TRY(write_venue_epoch(db_, position));
    // Or the commit would write all that the cache holds into the log at once, and its sync hand it to the
    // disk at once; written and handed over in steps first, the sync finds little left.
    TRY(db_.write_out_cache());
    return storage::write_back_gently(wal_file());
  }));
  cursor_ = position;
  advanced_.notify_all();
  // The write-ahead log has grown as large as the snapshot, and would stay so while the device runs.
  if (const auto settled = settle_loaded_log(); !settled) {
    log::warn("replica: the loaded snapshot stays in the write-ahead log: {}", settled.error().describe());
  }
  return {};
}

fs::path ReplicaStore::wal_file() const {
  return fs::path(file_.string() + "-wal");
}

Result<> ReplicaStore::settle_loaded_log() {
  // A checkpoint syncs the database once it has copied the log into it, handing the whole snapshot to the
  // disk at once. So it copies without a sync, the copy goes to the disk in steps and is synced, and only
  // then may the log start again. Until then the log, synced by the commit, still holds every page: no other
  // writer can begin while the lock is held, and a crash finds the pages there.
  const auto synchronous = TRY(db_.one<i64>("PRAGMA synchronous"));
  TRY(db_.run_script("PRAGMA synchronous = OFF"));
  const auto copied = db_.run_script("PRAGMA wal_checkpoint(PASSIVE)");
  TRY(db_.run_script(fmt::format("PRAGMA synchronous = {}", synchronous)));
  TRY(copied);
  TRY(storage::write_back_gently(file_));
  TRY(sync_to_disk(file_));
  // Whatever a reader kept from being copied is copied now, and synced as ever.
  return db_.run_script("PRAGMA wal_checkpoint(TRUNCATE)");
}

Result<> ReplicaStore::apply_reference_data(SpooledDocument& reference) {
  const std::lock_guard lock(mutex_);
  const ScopeExit settle([this] { checkpoint_if_too_long(); });
  return db_.transaction([&] { return copy_reference_tables(db_, reference); });
}

Result<> ReplicaStore::advance_to(LogPosition position, FunctionRef<Result<>()> change) {
  TRY(db_.transaction([&]() -> Result<> {
    TRY(change());
    return write_replica_cursor(db_, position);
  }));
  cursor_ = position;
  advanced_.notify_all();
  checkpoint_if_too_long();
  return {};
}

Result<i64> adopt_venue_epoch(db::Connection& db, std::string_view device_id) {
  return db.transaction([&]() -> Result<i64> {
    const auto cursor = TRY(read_replica_cursor(db));
    const i64 epoch = cursor.epoch + 1;
    TRY(engine::record_promotion_cursor(db, cursor.epoch, cursor.seq));
    TRY(db::write_sync_state(db, db::SyncKey::venue_epoch, std::to_string(epoch)));
    TRY(db::write_sync_state(db, db::SyncKey::master_device_id, device_id));
    TRY(db.upsert_if_changed(config::reference_table::master_device, {.name = "Master"},
                             {.id = std::string(device_id),
                              .role = std::string(json::wire_name(DeviceRole::Master)),
                              .active = true}));
    return epoch;
  });
}

}  // namespace tessaron::lan
