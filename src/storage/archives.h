#pragma once

#include "storage/backups.h"
#include "storage/destination.h"
#include "storage/live_database.h"

/// An archive is the database without its pictures, compressed with zstd and sealed with age.
namespace tessaron::storage {

/// Archives that were built and that the destination has not confirmed yet, so that building never depends on
/// the destination being there.
class ArchiveQueue {
 public:
  explicit ArchiveQueue(const fs::path& data_directory)
      : folder_(data_directory / "offsite-queue"), workshop_(data_directory / "offsite-tmp") {}

  Result<QueuedBuild> build(LiveDatabase& database, std::string_view passphrase, Instant now) const;

  /// Oldest first.
  Result<std::vector<std::string>> names() const;

  /// 0 when the folder cannot be read.
  i64 size() const;

  /// Uploads one archive. It leaves the queue only once the destination shows it.
  Result<> deliver(const std::string& name, const FolderBackend& destination) const;

 private:
  fs::path folder_;
  fs::path workshop_;
};

/// Newest first.
Result<std::vector<OffsiteArchive>> list_offsite_archives(const FolderBackend& destination);

/// Deletes what the retention ladder no longer keeps, and answers the names.
Result<std::vector<std::string>> retire_old_archives(const FolderBackend& destination);

/// Fetches, opens and checks an archive, and answers the name under which it is now an ordinary backup.
Result<std::string> stage_offsite_archive(const FolderBackend& destination, const std::string& name,
                                          std::string_view passphrase, const Backups& backups);

}  // namespace tessaron::storage
