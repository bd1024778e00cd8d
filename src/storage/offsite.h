#pragma once

#include <stop_token>

#include "storage/archives.h"

/// Getting the venue's books off the master, once for each business date.
namespace tessaron::storage {

/// None when the setting is unset or does not read as a destination.
Result<std::optional<OffsiteDestination>> offsite_destination(db::Connection& db);

/// The same, failing with "no backup destination is configured".
Result<OffsiteDestination> require_offsite_destination(db::Connection& db);

Result<OffsiteStatus> read_offsite_status(db::Connection& db, const ArchiveQueue& queue);

/// Whether a run would find anything to do. It touches neither a snapshot nor the destination.
Result<bool> offsite_work_waits(db::Connection& db, const ArchiveQueue& queue);

struct OffsiteRun {
  enum class Build { WhenDue, Always };

  LiveDatabase& database;
  ArchiveQueue queue;
  std::string_view passphrase;  ///< Empty when the venue has declined sealing.
  Instant started_at;
  Build build = Build::WhenDue;
  std::stop_token stop;
};

/// Builds an archive, then sends the queue and the photos. A destination that cannot be reached is no
/// failure: the report says so, and the archive waits for the next run. Two runs must not overlap.
Result<OffsiteRunReport> run_offsite_backup(const OffsiteRun& run);

}  // namespace tessaron::storage
