/*
 * Runs an offsite backup in stages: it plans from the database, builds an archive if one is called
 * for, sends the waiting queue and the photos, and records the outcome under sync keys that the
 * status reader answers. The database is visited briefly at several points instead of being held
 * for the whole run. A failure to plan or build ends the run with an error, while a failure to
 * deliver goes into the report.
 */
#include "storage/offsite.h"

#include "base/clock.h"
#include "base/log.h"
#include "config/venue_settings.h"
#include "db/sync_state.h"
#include "json/json.h"
#include "storage/disk.h"
#include "storage/photos.h"
#include "storage/statistics.h"

namespace tessaron::storage {
namespace {

using db::SyncKey;

Result<bool> seals_archives(db::Connection& db) {
  return config::read(db, settings::backup_encrypted);
}

Result<bool> archive_is_due(db::Connection& db) {
  const auto latest = TRY(last_event_business_date(db));
  const auto covered = TRY(db::read_sync_state(db, SyncKey::offsite_covered_date));
  // With no business date there is nothing to archive. Otherwise a date covered up to 2025-03-06
  // makes a latest date of 2025-03-07 due, while further events on a date already covered do not.
  return latest && (!covered || *covered < *latest);
}

/// No value deletes the key. What was archived stays archived, so a failure does not end the run.
void stamp(LiveDatabase& database, const SyncKey& key, const std::optional<std::string>& value) {
  const auto written = database.write([&](db::Connection& db) {
    return value ? db::write_sync_state(db, key, *value) : db::erase_sync_state(db, {key});
  });
  if (!written) log::error("offsite: could not stamp {}: {}", key.text(), written.error().message);
}

struct Plan {
  OffsiteDestination destination;
  bool builds = false;
};

Result<Plan> plan_run(db::Connection& db, const OffsiteRun& run) {
  auto destination = TRY(require_offsite_destination(db));
  // An empty passphrase would make the sealing step pass bytes through unchanged, so a venue that
  // wants sealed archives is stopped here, before anything is built. The setting is read only when
  // the passphrase is empty.
  if (run.passphrase.empty() && TRY(seals_archives(db))) {
    return failed("encrypt: this venue seals its archives, and no passphrase was given");
  }
  return Plan{std::move(destination), run.build == OffsiteRun::Build::Always || TRY(archive_is_due(db))};
}

Result<QueuedBuild> build_archive(const OffsiteRun& run) {
  auto built = run.queue.build(run.database, run.passphrase, run.started_at);
  if (!built) return failed(fault_text(built.error()));
  // Stamped once the archive is built, not once it is delivered: if the destination is away, later
  // runs send the queued file instead of building another for the same date. Without a covered
  // date the key is left alone, since stamping no value would erase it.
  if (built->covered_date) stamp(run.database, SyncKey::offsite_covered_date, built->covered_date);
  return built;
}

Result<> flush(const ArchiveQueue& queue, const PhotoMirror& photos, OffsiteRunReport& report) {
  // A destination that does not answer ends the flush before any archive is touched.
  TRY(photos.destination.probe());
  const auto waiting = TRY(queue.names());
  for (const auto& name : waiting) {
    // The first failed delivery ends the loop, and the names already delivered stay in the report.
    TRY(queue.deliver(name, photos.destination));
    report.uploaded.push_back(name);
  }
  TRY(photos.upload(report));
  // Old archives are retired last, after the waiting ones and the photos have gone through.
  report.pruned = TRY(retire_old_archives(photos.destination));
  return {};
}

void finish_run(const OffsiteRun& run, const PhotoMirror& photos, OffsiteRunReport& report) {
  // A failed refill does not undo a backup that has arrived, so it is only logged. The counts
  // return to zero, but pictures put back before the failure stay in the database.
  if (const auto refilled = photos.refill(run.started_at, report); !refilled) {
    log::warn("offsite: photo refill failed: {}", fault_text(refilled.error()));
    report.photos_refilled = report.photos_missing = 0;
  }
  stamp(run.database, SyncKey::offsite_last_ok, timestamp_to_the_second(run.started_at));
  // A run that sent no archive leaves the name of the last one standing.
  if (!report.uploaded.empty()) stamp(run.database, SyncKey::offsite_last_archive, report.uploaded.back());
}

}  // namespace

Result<std::optional<OffsiteDestination>> offsite_destination(db::Connection& db) {
  const auto destination = TRY(config::read_shared(db, settings::backup_destination));
  if (!destination) return std::nullopt;
  return *destination;
}

Result<OffsiteDestination> require_offsite_destination(db::Connection& db) {
  if (auto destination = TRY(offsite_destination(db))) return *std::move(destination);
  return failed("no backup destination is configured");
}

Result<OffsiteStatus> read_offsite_status(db::Connection& db, const ArchiveQueue& queue) {
  OffsiteStatus status{.destination = TRY(offsite_destination(db)),
                       .queued = queue.size(),
                       .encrypted = TRY(seals_archives(db))};
  status.last_ok = TRY(db::read_sync_state(db, SyncKey::offsite_last_ok));
  status.last_archive = TRY(db::read_sync_state(db, SyncKey::offsite_last_archive));
  status.last_error = TRY(db::read_sync_state(db, SyncKey::offsite_last_error));
  return status;
}

Result<bool> offsite_work_waits(db::Connection& db, const ArchiveQueue& queue) {
  // Without a destination nothing counts as waiting, even if archives are queued.
  if (!TRY(offsite_destination(db))) return false;
  return queue.size() > 0 || TRY(has_photos_to_refill(db)) || TRY(archive_is_due(db));
}

Result<OffsiteRunReport> run_offsite_backup(const OffsiteRun& run) {
  // The visit ends with the plan, so the database is not held while the archive is built and sent.
  const auto plan = TRY(run.database.read([&](db::Connection& db) { return plan_run(db, run); }));
  OffsiteRunReport report;
  if (plan.builds) report.built = TRY(build_archive(run));

  const FolderBackend destination(plan.destination);
  const PhotoMirror photos{run.database, destination, run.passphrase, run.stop};
  if (const auto flushed = flush(run.queue, photos, report)) {
    finish_run(run, photos, report);
  } else {
    report.error = fault_text(flushed.error());
  }
  // Stamped after success and failure alike, so an earlier run's error does not outlive a run that
  // went well.
  stamp(run.database, SyncKey::offsite_last_error, report.error);
  // Counted after the flush, so it tells what still waits.
  report.queued = run.queue.size();
  return report;
}

}  // namespace tessaron::storage
