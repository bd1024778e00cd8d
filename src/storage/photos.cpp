/*
 * Moves pictures between the image cache, a snapshot and the destination. Stripping a snapshot
 * swaps its pictures for manifest rows, uploading stores each picture under its hash, and
 * refilling follows the manifest of a restored database back to those objects. Both sides hash the
 * plain bytes, not the sealed ones, and must go on doing so, or manifest and object names would no
 * longer meet.
 */
#include "storage/photos.h"

#include "base/crypto.h"
#include "media/image_cache.h"
#include "storage/database_file.h"
#include "storage/sealing.h"

namespace tessaron::storage {
namespace {

std::string photo_key(std::string_view sha256) {
  return fmt::format("photos/{}.age", sha256);
}

Result<std::vector<std::string>> cached_urls(db::Connection& db) {
  return db.all<std::string>("SELECT url FROM image_cache");
}

Result<std::vector<ManifestRow>> photos_to_refill(db::Connection& db) {
  // A database that did not come from a stripped snapshot may lack the table, and the query below
  // would fail on it.
  if (!TRY(has_table(db, "backup_photo_manifest"))) return {};
  return db.select<ManifestRow>(R"sql(
      FROM backup_photo_manifest AS manifest
     WHERE NOT EXISTS (SELECT 1 FROM image_cache WHERE url = manifest.url))sql");
}

/// The manifest's row goes with it, or the picture would come back whenever it was deleted.
Result<> put_back(db::Connection& db, std::string_view url, const media::ImageRenditions& renditions,
                  Instant now) {
  return db.transaction([&]() -> Result<> {
    TRY(media::store_cached_image(db, url, renditions, now));
    // Clears the rows of all pictures now in the cache, not just this one, as a picture cached in
    // some other way needs no refill either.
    return db.run("DELETE FROM backup_photo_manifest WHERE url IN (SELECT url FROM image_cache)");
  });
}

Result<> keep_going(const std::stop_token& stop) {
  if (stop.stop_requested()) return failed("the application is closing");
  return {};
}

}  // namespace

Result<> PhotoMirror::upload(OffsiteRunReport& report) const {
  const auto urls = TRY(database.read(cached_urls));
  for (const auto& url : urls) {
    TRY(keep_going(stop));
    const auto photo =
        TRY(database.read([&](db::Connection& db) { return media::cached_image_full(db, url); }));
    // Each picture is read in a visit of its own, so it may have left the cache since the list was
    // made.
    if (!photo) continue;

    // Two addresses with the same bytes share one key, so the second counts as skipped.
    const auto key = photo_key(sha256_hex(photo->bytes));
    if (TRY(destination.exists(key))) {
      ++report.photos_skipped;
      continue;
    }
    TRY(destination.put(key, [&](Sink& object) -> Result<> {
      const auto sealer = TRY(sealing(passphrase, object));
      return pour(photo->bytes, *sealer);
    }));
    ++report.photos_uploaded;
  }
  return {};
}

Result<> PhotoMirror::refill(Instant now, OffsiteRunReport& report) const {
  const auto wanted = TRY(database.read(photos_to_refill));
  for (const auto& photo : wanted) {
    TRY(keep_going(stop));
    const auto key = photo_key(photo.sha256);
    if (!TRY(destination.exists(key))) {
      // The manifest row stays, so a later refill looks for the picture again.
      ++report.photos_missing;
      continue;
    }
    auto bytes =
        TRY(collect_stream([&](Sink& plain) { return destination.get(key, *unsealing(passphrase, plain)); }));
    const auto renditions = media::make_thumbnail({photo.content_type, std::move(bytes)});
    TRY(database.write([&](db::Connection& db) { return put_back(db, photo.url, renditions, now); }));
    ++report.photos_refilled;
  }
  return {};
}

Result<> strip_photos(db::Connection& snapshot) {
  TRY(snapshot.run_script(R"sql(
      CREATE TABLE IF NOT EXISTS backup_photo_manifest (
        url          TEXT PRIMARY KEY,
        content_type TEXT NOT NULL,
        sha256       TEXT NOT NULL
      ))sql"));
  const auto urls = TRY(cached_urls(snapshot));
  // The empty manifest table remains, and with no picture removed there is no space to win back.
  if (urls.empty()) return {};

  // Manifest rows and the deletion go in together: a failure halfway leaves the pictures where
  // they were.
  TRY(snapshot.transaction([&]() -> Result<> {
    for (const auto& url : urls) {
      const auto photo = TRY(media::cached_image_full(snapshot, url)).value();
      TRY(snapshot.upsert(
          photo_manifest,
          {.url = url, .content_type = photo.content_type, .sha256 = sha256_hex(photo.bytes)}));
    }
    return snapshot.run("DELETE FROM image_cache");
  }));
  // Deleting rows leaves their pages in the file, and only VACUUM shrinks it. SQLite refuses it
  // inside a transaction, so it has to follow the one above.
  return snapshot.run_script("VACUUM");
}

Result<bool> has_photos_to_refill(db::Connection& db) {
  return !TRY(photos_to_refill(db)).empty();
}

}  // namespace tessaron::storage
