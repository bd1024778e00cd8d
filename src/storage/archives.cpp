/*
 * Builds sealed archives in a local queue folder, uploads them to a destination and brings them
 * back as ordinary backups. A build works in the workshop folder: it copies the database, strips
 * and checks the copy, compresses and seals it, and moves it into the queue as the last step, so
 * that the queue never holds a half-built archive. Delivery streams a queued file out and deletes
 * it locally afterwards. Staging runs the same pipeline backwards, from the destination into the
 * backups folder.
 */
#include "storage/archives.h"

#include <ranges>

#include "base/scope_exit.h"
#include "base/version.h"
#include "storage/compression.h"
#include "storage/database_file.h"
#include "storage/disk.h"
#include "storage/names.h"
#include "storage/photos.h"
#include "storage/sealing.h"
#include "storage/statistics.h"

namespace tessaron::storage {
namespace {

constexpr const char* archives_prefix = "archives";

std::string archive_key(std::string_view name) {
  return fmt::format("{}/{}", archives_prefix, name);
}

/// Makes the copy fit to be archived, and says what it holds.
Result<QueuedBuild> finish_snapshot(const fs::path& file) {
  auto snapshot = TRY(db::Connection::open(file));
  TRY(snapshot.run_script("PRAGMA synchronous = OFF"));  // After a crash it is made again.
  TRY(strip_photos(snapshot));
  // Comes after the photos are stripped, so that the verdict covers the data as it will be
  // archived.
  TRY(check_integrity(snapshot));
  QueuedBuild build;
  build.events = TRY(snapshot.one<i64>("SELECT COUNT(*) FROM order_events"));
  build.covered_date = TRY(last_event_business_date(snapshot));
  return build;
}

Result<> check_file(const fs::path& file) {
  auto db = TRY(db::Connection::open(file));
  return check_integrity(db);
}

// "x.db.zst.age" becomes "x.db", and a name without that ending stays whole. Any folder part is
// dropped as well.
std::string staged_name(std::string_view archive_name) {
  constexpr std::string_view ending = ".zst.age";
  if (archive_name.ends_with(ending)) archive_name.remove_suffix(ending.size());
  return fs::path(archive_name).filename();
}

}  // namespace

Result<QueuedBuild> ArchiveQueue::build(LiveDatabase& database, std::string_view passphrase,
                                        Instant now) const {
  TRY(io(make_directories(workshop_)));
  // Runs on every return, the early ones of TRY included, to remove the unsealed snapshot. On
  // success the archive has already been moved out by then.
  const ScopeExit tidy([&] { discard(workshop_); });
  const auto snapshot = workshop_ / "snapshot.db";
  TRY(database.copy_to(snapshot));
  auto build = TRY(finish_snapshot(snapshot));

  const auto archive = workshop_ / "archive";
  TRY(save_stream(archive, [&](Sink& file) -> Result<> {
    // The snapshot is compressed before it is sealed, because encrypted bytes hardly compress.
    const auto sealer = TRY(sealing(passphrase, file));
    return pour_file(snapshot, *compressing(*sealer));
  }));
  build.name = offsite_archive_name(now, app_version());
  build.archive_bytes = static_cast<i64>(TRY(size_of(archive)));
  TRY(io(make_directories(folder_)));
  TRY(io(move_into_place(archive, folder_ / build.name)));
  return build;
}

// The order is the byte order of file_names_in, so it is by age only as long as the archive names
// sort by their time.
Result<std::vector<std::string>> ArchiveQueue::names() const {
  auto names = TRY(file_names_in(folder_));
  std::erase_if(names, [](const std::string& name) { return !name.ends_with(".age"); });
  return names;
}

i64 ArchiveQueue::size() const {
  const auto waiting = names();
  return waiting ? std::ssize(*waiting) : 0;
}

Result<> ArchiveQueue::deliver(const std::string& name, const FolderBackend& destination) const {
  const auto key = archive_key(name);
  TRY(destination.put(key, [&](Sink& object) { return pour_file(folder_ / name, object); }));
  // A failure here skips the deletion below, so the archive stays queued and can be delivered
  // again.
  if (!TRY(destination.exists(key))) {
    return failed("destination: uploaded {} but the destination does not list it", name);
  }
  return delete_file(folder_ / name);
}

Result<std::vector<OffsiteArchive>> list_offsite_archives(const FolderBackend& destination) {
  const auto names = TRY(destination.list(archives_prefix));
  std::vector<OffsiteArchive> archives;
  for (const auto& name : names | std::views::reverse) archives.push_back({name, time_in_name(name)});
  return archives;
}

Result<std::vector<std::string>> retire_old_archives(const FolderBackend& destination) {
  auto retired = archive_retention_ladder(TRY(destination.list(archives_prefix)));
  // The first removal that fails ends the loop with its error; the archives removed before it stay
  // removed.
  for (const auto& name : retired) TRY(destination.remove(archive_key(name)));
  return retired;
}

Result<std::string> stage_offsite_archive(const FolderBackend& destination, const std::string& name,
                                          std::string_view passphrase, const Backups& backups) {
  TRY(io(make_directories(backups.folder())));
  const auto unfinished = backups.folder() / "offsite.part";
  discard_database(unfinished);
  const ScopeExit tidy([&] { discard_database(unfinished); });
  TRY(save_stream(unfinished, [&](Sink& file) {
    // The chain is built from its far end: the destination's bytes are unsealed, then
    // decompressed, then written to the file.
    const auto decompressor = decompressing(file);
    return destination.get(archive_key(name), *unsealing(passphrase, *decompressor));
  }));
  // Checked before the move, so that a damaged file never gets a backup's name. Until then the
  // ".part" ending keeps it out of Backups::list.
  TRY(check_file(unfinished));

  auto local_name = staged_name(name);
  TRY(io(move_into_place(unfinished, backups.folder() / local_name)));
  return local_name;
}

}  // namespace tessaron::storage
