#pragma once

#include <condition_variable>
#include <thread>

#include "base/files.h"
#include "base/scope_exit.h"
#include "engine/core/engine.h"
#include "lan/replica/spooled_document.h"

namespace tessaron::lan {

/// A replica's copy of the venue, filled only from what its master sends. Each change is one transaction
/// that moves the cursor with it, so the copy is whole wherever the link breaks. Any thread may use it.
class ReplicaStore {
 public:
  enum class Arrival { Applied, AlreadyHeld, Gap };

  /// `db` is `file`, opened as a venue's database. The file is in the venue epoch of its cursor from then on.
  static Result<std::unique_ptr<ReplicaStore>> open(const fs::path& file, db::Connection db);

  /// Runs `work` on the one writing connection, under the replica lock.
  template <class Work>
  std::invoke_result_t<Work, db::Connection&> with_database(Work&& work) {
    const std::lock_guard lock(mutex_);
    const ScopeExit settle([this] { checkpoint_if_too_long(); });
    return work(db_);
  }

  db::ReaderPool& readers() { return readers_; }

  /// Where a download may be kept until it is applied.
  const fs::path& directory() const { return directory_; }

  /// The place of the last event or snapshot applied; (0, 0) before the first.
  engine::LogPosition cursor();

  /// Returns once the copy has come that far, or after `patience`.
  void await(engine::LogPosition position, std::chrono::milliseconds patience);

  /// The id of the event at that place, unless a snapshot passed over it.
  Result<std::optional<std::string>> event_id_at(engine::LogPosition position);

  /// Takes only the very next event of the cursor's epoch.
  Result<Arrival> apply_event(const Event& event);

  /// Takes the events in order, in one transaction, up to the first that does not follow: how each arrived,
  /// the last being that one's gap. Should one fail, none is taken.
  Result<std::vector<Arrival>> apply_events(std::span<const Event> events);

  /// What this device logged in the snapshot's epoch is either the start of the master's log, or, after the
  /// master was put back to a backup, a history that the venue no longer has.
  enum class OwnLog { Keep, Discard };
  /// Gives the snapshot as it comes to the `arrived` of `SpooledDocument::receive`.
  using ReceiveSnapshot =
      FunctionRef<Result<std::unique_ptr<SpooledDocument>>(SpooledDocument::ListArrived arrived)>;
  /// Fills each table as its rows come, while the rest is still being received, all in one transaction with
  /// the new cursor, whose epoch becomes the file's. `before_commit` runs once all is in; should anything
  /// fail, nothing has changed.
  Result<> apply_snapshot(ReceiveSnapshot receive, OwnLog own_log = OwnLog::Keep,
                          const std::function<Result<>()>& before_commit = {});

  Result<> apply_reference_data(SpooledDocument& reference);

 private:
  ReplicaStore(const fs::path& file, db::Connection db, engine::LogPosition cursor);

  fs::path wal_file() const;
  /// Copies a loaded snapshot from the log into the file and starts the log again. Needs the lock held.
  Result<> settle_loaded_log();

  void checkpoint_when_asked(std::stop_token stop);
  /// Needs the lock held.
  void checkpoint_if_too_long();

  /// Commits `change` together with the new cursor. Needs the lock held.
  Result<> advance_to(engine::LogPosition position, FunctionRef<Result<>()> change);

  const fs::path file_;
  const fs::path directory_;
  std::mutex mutex_;
  std::condition_variable advanced_;
  bool log_too_long_ = false;  ///< Under the lock, as the commits are.
  db::Connection db_;
  engine::LogPosition cursor_;
  db::ReaderPool readers_;  ///< Closed before the writer.

  /// The write-ahead log is copied into the database on a thread of its own, so that no commit, and no event,
  /// waits for it.
  std::mutex checkpoint_mutex_;
  std::condition_variable_any checkpoint_due_;
  bool checkpoint_asked_ = false;
  std::jthread checkpointer_;  ///< Ends first.
};

/// Makes a replica's database that of the master of the next epoch, which it answers. The device keeps the id
/// that it was paired under, since that is the one the other devices know.
Result<i64> adopt_venue_epoch(db::Connection& db, std::string_view device_id);

}  // namespace tessaron::lan
