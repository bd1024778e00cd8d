#pragma once

#include "storage/backups.h"

namespace tessaron::storage {

/// A restore in two steps, so that a bad backup is found out while the till is still trading.
class Restore {
 public:
  /// A master has to open a new epoch: in its old one, replicas would take its next events for ones they
  /// hold.
  enum class Epoch { Keep, Advance };

  Restore(Backups backups, std::string name, fs::path database);
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;
  ~Restore();

  /// Copies the backup beside the database, and checks that the copy is sound and that this build opens it.
  Result<> prepare() {
    TRY(fetch());
    return check();
  }

  /// The two steps of `prepare`, for a caller that tells a backup that cannot be read apart from one that
  /// could not be copied.
  Result<> fetch();
  Result<> check();

  /// Backs the database up as "pre_restore" and puts the copy in its place. Nothing may have it open. After a
  /// failure the database is the one it was.
  Result<> commit(Instant now, Epoch epoch);

  /// For a database that SQLite cannot read, and so cannot back up: sets it aside with its journals, as it
  /// is, and puts the copy in its place. Answers where the damaged file now lies. After a failure the
  /// database is the one it was.
  Result<fs::path> commit_over_damaged(Instant now, Epoch epoch);

 private:
  const Backups backups_;
  const std::string name_;
  const fs::path database_;
  const fs::path copy_;
};

}  // namespace tessaron::storage
