#pragma once

#include "base/clock.h"
#include "base/files.h"
#include "model/backup.h"

namespace tessaron::storage {

/// Whole copies of a database, in the folder "backups" of a base folder. Two backups into one folder must not
/// run at the same time.
class Backups {
 public:
  explicit Backups(const fs::path& base) : folder_(base / "backups") {}

  const fs::path& folder() const { return folder_; }

  /// Copies the database beside its writer, then prunes the folder to the ten newest. The new backup and
  /// `spared` are never pruned.
  Result<BackupFile> take(const fs::path& database, Instant now, std::string_view reason,
                          std::string_view spared = {}) const;

  /// Newest first.
  Result<std::vector<BackupFile>> list() const;

  /// The file of a name that came from outside; nothing but a backup in this folder resolves.
  Result<fs::path> path_of(const std::string& name) const;

  Result<> remove(const std::string& name) const;

 private:
  Result<fs::path> free_path(const std::string& stem) const;
  Result<> prune(std::string_view newest, std::string_view spared) const;

  fs::path folder_;
};

/// Where the report of a reset lies beside its backup.
fs::path report_beside(const fs::path& backup);

/// Copies a backup, with its report, into `folder` under the first free name, and answers the copy.
Result<fs::path> export_backup_file(const fs::path& backup, const fs::path& folder);

}  // namespace tessaron::storage
