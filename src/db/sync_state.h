#pragma once

#include "db/connection.h"

/// This device's own notes, in `sync_state`. They belong to the file and travel to no other device.
namespace tessaron::db {

/// A key of `sync_state`. Every key is declared here and nowhere else, so that whatever writes a note and
/// whatever reads it name the same row.
class SyncKey {
 public:
  /// The device whose file this is as its venue's master: minted at the first opening, taken on at a
  /// promotion.
  static const SyncKey master_device_id;
  /// The epoch this file is in: the one a master appends in, or the one a replica follows.
  static const SyncKey venue_epoch;
  /// How far a replica has applied its master's log, as `epoch:seq`.
  static const SyncKey replica_cursor;
  /// Set once a replica began from a snapshot, whose log lacks the older events.
  static const SyncKey events_skipped;
  /// When the file was made.
  static const SyncKey created_at;
  /// The version of the application that last migrated the file.
  static const SyncKey schema_app_version;
  /// The last trading day that an offsite archive holds.
  static const SyncKey offsite_covered_date;
  /// When an offsite run last succeeded, the archive it sent, and what the last failure was.
  static const SyncKey offsite_last_ok;
  static const SyncKey offsite_last_archive;
  static const SyncKey offsite_last_error;

  /// The last event of `epoch` that this device had when it was promoted out of that epoch.
  static constexpr SyncKey promoted_at_seq(i64 epoch) { return SyncKey("promoted_at_seq", epoch); }

  /// The key as it is stored.
  std::string text() const;

  bool operator==(const SyncKey&) const = default;

 private:
  constexpr explicit SyncKey(std::string_view name, std::optional<i64> epoch = std::nullopt)
      : name_(name), epoch_(epoch) {}

  std::string_view name_;
  std::optional<i64> epoch_;  ///< For the keys kept once for each epoch.
};

inline constexpr SyncKey SyncKey::master_device_id{"master_device_id"};
inline constexpr SyncKey SyncKey::venue_epoch{"venue_epoch"};
inline constexpr SyncKey SyncKey::replica_cursor{"replica_cursor"};
inline constexpr SyncKey SyncKey::events_skipped{"events_skipped"};
inline constexpr SyncKey SyncKey::created_at{"db.created_at"};
inline constexpr SyncKey SyncKey::schema_app_version{"schema.app_version"};
inline constexpr SyncKey SyncKey::offsite_covered_date{"backup.offsite.covered_date"};
inline constexpr SyncKey SyncKey::offsite_last_ok{"backup.offsite.last_ok"};
inline constexpr SyncKey SyncKey::offsite_last_archive{"backup.offsite.last_archive"};
inline constexpr SyncKey SyncKey::offsite_last_error{"backup.offsite.last_error"};

Result<std::optional<std::string>> read_sync_state(Connection& db, const SyncKey& key);
Result<> write_sync_state(Connection& db, const SyncKey& key, std::string_view value);

/// Forgets the notes; a key that has none is no error.
Result<> erase_sync_state(Connection& db, std::initializer_list<SyncKey> keys);

/// Forgets every note but these, those of keys that this version no longer knows included.
Result<> keep_only_sync_state(Connection& db, std::initializer_list<SyncKey> kept);

}  // namespace tessaron::db
