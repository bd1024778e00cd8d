#include "storage/restore.h"

#include "db/database.h"
#include "db/soundness.h"
#include "db/sync_state.h"
#include "engine/core/venue_database.h"
#include "storage/database_file.h"
#include "storage/disk.h"
#include "storage/stream.h"

namespace tessaron::storage {
namespace {

/// A backup that a promoted master took while it was a replica shows its epoch only in its log.
Result<i64> highest_epoch(db::Connection& db) {
  const auto logged = TRY(db.one<i64>("SELECT COALESCE(MAX(epoch), 0) FROM order_events"));
  return std::max(logged, TRY(engine::read_venue_epoch(db)));
}

Result<i64> highest_epoch(const fs::path& file) {
  if (!is_present(file)) return 0;
  auto db = TRY(db::Connection::open(file));
  return highest_epoch(db);
}

/// As far as a damaged file can still be read, which is often not at all; 0 for what cannot.
i64 readable_epoch(const fs::path& damaged) {
  auto db = db::Connection::open(db::read_only_uri(damaged), db::Access::ReadOnly);
  if (!db) return 0;
  return highest_epoch(*db).value_or(0);
}

Result<> write_epoch(const fs::path& restored, i64 epoch) {
  auto db = TRY(db::Connection::open(restored));
  return db::write_sync_state(db, db::SyncKey::venue_epoch, std::to_string(epoch));
}

Result<> advance_epoch(const fs::path& restored, const fs::path& replaced) {
  return write_epoch(restored, std::max(TRY(highest_epoch(restored)), TRY(highest_epoch(replaced))) + 1);
}

}  // namespace

Restore::Restore(Backups backups, std::string name, fs::path database)
    : backups_(std::move(backups)),
      name_(std::move(name)),
      database_(std::move(database)),
      copy_(database_.string() + ".restoring") {}

Restore::~Restore() {
  discard_database(copy_);
}

Result<> Restore::fetch() {
  const auto backup = TRY(backups_.path_of(name_));
  discard_database(copy_);
  return save_stream(copy_, [&](Sink& copy) { return pour_file(backup, copy); });
}

Result<> Restore::check() {
  {
    auto as_taken = TRY(db::Connection::open(copy_));
    TRY(check_integrity(as_taken));
  }
  TRY(db::open_database(copy_));
  return {};
}

Result<> Restore::commit(Instant now, Epoch epoch) {
  if (is_present(database_)) TRY(backups_.take(database_, now, "pre_restore", name_));
  if (epoch == Epoch::Advance) TRY(advance_epoch(copy_, database_));
  return replace_database(database_, copy_);
}

Result<fs::path> Restore::commit_over_damaged(Instant now, Epoch epoch) {
  if (epoch == Epoch::Advance) {
    // Replicas follow the damaged file's epoch, and refuse a master behind it; where it can no longer be
    // read, only the backup's is known.
    TRY(write_epoch(copy_, std::max(TRY(highest_epoch(copy_)), readable_epoch(database_)) + 1));
  }
  auto aside = damaged_file_aside(database_, now);
  TRY(replace_damaged_database(database_, copy_, aside));
  return aside;
}

}  // namespace tessaron::storage
