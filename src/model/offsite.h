/*
 * Describes how backup archives leave the device: where they go, how the last run went, what one
 * run did and what the destination holds. An archive is first built into a local queue and then
 * uploaded, so both the status and the run report count what still waits. Custody of the
 * passphrase has a record of its own, apart from the destination.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct LocalPath {
  RECORD(LocalPath, "A folder: a network share, a USB disk, or that of a cloud drive's desktop client.");
  FIELD(std::string, path);
};

/// Where archives go. The passphrase is never part of it, so that no backup carries the key to the backups.
struct OffsiteDestination : std::variant<LocalPath> {
  // The `kind` tag tells the reader which alternative an object holds, so an alternative added to
  // the variant needs a tag here too.
  TAGGED_UNION(OffsiteDestination, "kind", "localPath");
};

struct OffsiteStatus {
  RECORD(OffsiteStatus);
  FIELD(std::optional<OffsiteDestination>, destination);
  // It dates the start of the run, not its end: a run from 02:00 to 02:20 shows 02:00.
  FIELD(std::optional<std::string>, last_ok, "When the last run began that reached the destination.");
  FIELD(std::optional<std::string>, last_archive);
  FIELD(std::optional<std::string>, last_error, "In the destination's own words; a success clears it.");
  FIELD(i64, queued, "Archives that wait on this device for the destination.");
  FIELD(bool, encrypted, "False only when the venue has declined to seal its archives.");
};

struct QueuedBuild {
  RECORD(QueuedBuild, "One archive built into the local queue.");
  FIELD(std::string, name);
  FIELD(i64, archive_bytes);
  FIELD(i64, events);
  FIELD(std::optional<std::string>, covered_date, "The newest business date in it; null for an empty log.");
};

struct OffsiteRunReport {
  RECORD(OffsiteRunReport, "What one run built, what it moved and what still waits.");
  // Null here can go with names in `uploaded`, since a run may send archives that an earlier one
  // left in the queue.
  FIELD(std::optional<QueuedBuild>, built, "Null unless an archive was due or asked for.");
  FIELD(std::vector<std::string>, uploaded, "Uploaded and verified, oldest first.");
  FIELD(i64, photos_uploaded);
  FIELD(i64, photos_skipped);
  FIELD(std::vector<std::string>, pruned, "Archives retired from the destination.");
  FIELD(i64, photos_refilled, "Fetched back, after a restore from an archive.");
  FIELD(i64, photos_missing, "Photos of a restored archive that the destination no longer holds.");
  FIELD(i64, queued, "Archives still waiting on this device.");
  FIELD(std::optional<std::string>, error,
        "Why the upload did not finish. The archive is safe in the queue.");
};

struct OffsiteArchive {
  RECORD(OffsiteArchive,
         "One archive at the destination, dated by its name, so that listing downloads nothing.");
  FIELD(std::string, name);
  // The date is read from the name alone, so an archive renamed by hand can lose it and still be
  // listed.
  FIELD(std::optional<std::string>, created_at, "UTC; null for a name that does not follow the convention.");
};

struct BackupCustody {
  RECORD(BackupCustody, "Who confirmed that the passphrase of offsite archives is kept somewhere safe.");
  FIELD(std::optional<std::string>, staff_id, lenient, omit_absent);
  FIELD(std::optional<std::string>, confirmed_at, lenient, omit_absent, "UTC.");
};

}  // namespace tessaron
