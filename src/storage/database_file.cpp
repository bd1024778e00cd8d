#include "storage/database_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "storage/disk.h"
#include "storage/write_back.h"

namespace tessaron::storage {
namespace {

std::array<fs::path, 3> journals_of(const fs::path& file) {
  return {file.string() + "-wal", file.string() + "-shm", file.string() + "-journal"};
}

/// Moves the write-ahead log into the file and empties it. False when a reader was in the way.
Result<bool> fold_journal(db::Connection& db) {
  return TRY(db.one<i64>("PRAGMA wal_checkpoint(TRUNCATE)")) == 0;
}

/// Leaves everything in the one file, so that no journal of it can be applied to its successor.
Result<> drop_journals(const fs::path& file) {
  if (is_present(file)) {
    auto db = TRY(db::Connection::open(file));
    if (!TRY(fold_journal(db))) return storage_error("database is locked");
  }
  for (const auto& journal : journals_of(file)) {
    if (is_present(journal)) TRY(delete_file(journal));
  }
  return {};
}

/// Gives `file` the second name `aside` without touching its bytes; where the file system has no second
/// names, the bytes are copied there.
Result<> keep_under_second_name(const fs::path& file, const fs::path& aside) {
  if (::link(file.c_str(), aside.c_str()) == 0) return {};
  if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) return last_io_failure();
  std::error_code error;
  fs::copy_file(file, aside, error);
  if (error) return io_failure(error);
  return io(sync_to_disk(aside));
}

}  // namespace

Result<> copy_database(const fs::path& file, const fs::path& target) {
  discard_database(target);
  auto db = TRY(db::Connection::open(file, db::Access::ReadOnly));
  TRY(db.run_script("PRAGMA synchronous = OFF"));  // Or SQLite would sync the whole copy at once.
  auto copied = [&] {
    const WriteBackBeside writing({target});
    return db.run("VACUUM INTO ?1", target.string());
  }();
  if (copied) copied = write_back_gently(target);
  if (!copied) discard_database(target);
  return copied;
}

void discard_database(const fs::path& file) {
  discard(file);
  for (const auto& journal : journals_of(file)) discard(journal);
}

Result<> replace_database(const fs::path& file, const fs::path& replacement) {
  TRY(drop_journals(replacement));
  TRY(drop_journals(file));
  return io(move_into_place(replacement, file));
}

Result<> replace_damaged_database(const fs::path& file, const fs::path& replacement, const fs::path& aside) {
  TRY(drop_journals(replacement));
  // The damaged file keeps its place until the new one takes it: a second name first, then one rename.
  TRY(keep_under_second_name(file, aside));
  for (const auto& journal : journals_of(file)) {
    if (!is_present(journal)) continue;
    const auto beside = aside.string() + journal.string().substr(file.string().size());
    if (::rename(journal.c_str(), beside.c_str()) != 0) return last_io_failure();
  }
  return io(move_into_place(replacement, file));
}

fs::path damaged_file_aside(const fs::path& file, Instant now) {
  const auto stem = fmt::format("{}.damaged-{}", file.string(), format_utc(now, "%Y%m%d-%H%M%SZ"));
  const auto is_free = [](const fs::path& name) {
    return !is_present(name) && std::ranges::none_of(journals_of(name), is_present);
  };
  fs::path aside = stem;
  for (int number = 1; !is_free(aside); ++number) aside = fmt::format("{}.{}", stem, number);
  return aside;
}

Result<> check_integrity(db::Connection& db) {
  const auto verdict = TRY(db.one<std::string>("PRAGMA integrity_check"));
  if (verdict != "ok") return failed("snapshot failed integrity check: {}", verdict);
  // To SQLite, even an empty file is a sound database.
  if (!TRY(has_table(db, "order_events")))
    return failed("snapshot failed integrity check: it has no event log");
  return {};
}

Result<> vacuum_database(db::Connection& db) {
  TRY(db.run_script("VACUUM"));
  // The whole new file has passed through the log, which would otherwise keep that size.
  TRY(fold_journal(db));
  return {};
}

Result<bool> has_table(db::Connection& db, std::string_view name) {
  return db.exists("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", name);
}

}  // namespace tessaron::storage
