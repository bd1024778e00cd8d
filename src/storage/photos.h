#pragma once

#include <stop_token>

#include "base/clock.h"
#include "db/table.h"
#include "storage/destination.h"
#include "storage/live_database.h"

namespace tessaron::storage {

/// A picture that a backup left out, named by the hash of its bytes.
struct ManifestRow {
  RECORD(ManifestRow);
  FIELD(std::string, url);
  FIELD(std::string, content_type);
  FIELD(std::string, sha256);
};

/// Which pictures a backup left out and where their sealed copies are, kept in the backup itself: a table of
/// the snapshot that `strip_photos` makes, not of a venue's file.
inline constexpr db::Table<ManifestRow> photo_manifest{"backup_photo_manifest"};

/// Archives carry no pictures, only a manifest of them. Each picture goes to the destination once, named by
/// the hash of its bytes, and stays there for good.
struct PhotoMirror {
  /// Sends what the destination lacks, and counts into `report`.
  Result<> upload(OffsiteRunReport& report) const;

  /// Fetches back what the manifest of a restored database names, and counts into `report`.
  Result<> refill(Instant now, OffsiteRunReport& report) const;

  LiveDatabase& database;
  const FolderBackend& destination;
  std::string_view passphrase;
  std::stop_token stop;  ///< Heeded between two pictures.
};

/// Replaces the pictures of a snapshot by its manifest.
Result<> strip_photos(db::Connection& snapshot);

Result<bool> has_photos_to_refill(db::Connection& db);

}  // namespace tessaron::storage
