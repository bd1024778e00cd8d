/*
 * Takes, lists, prunes, resolves and exports whole database files in one folder. A new copy is
 * written under a fixed partial name and moved to its final name once complete; only then are
 * older ones pruned. Apart from path and size, what is known of a backup is read from its file
 * name, and the names also give the order in which pruning counts.
 */
#include "storage/backups.h"

#include <ranges>

#include "base/log.h"
#include "base/scope_exit.h"
#include "base/version.h"
#include "storage/database_file.h"
#include "storage/disk.h"
#include "storage/names.h"

namespace tessaron::storage {
namespace {

constexpr std::size_t backups_kept = 10;

Result<BackupFile> backup_file_from_path(const fs::path& file) {
  auto backup = read_backup_name(file.filename());
  backup.path = file;
  backup.bytes = static_cast<i64>(TRY(size_of(file)));
  return backup;
}

// Keeps the name to a single path component, so that joining it to the folder adds no further
// steps: "x.1.db" passes, "../x.db" and "a/b.db" do not.
bool is_backup_name(std::string_view name) {
  return name.ends_with(".db") && !name.contains("..") && !name.contains('/') && !name.contains('\\') &&
         !name.contains('\0');
}

}  // namespace

Result<BackupFile> Backups::take(const fs::path& database, Instant now, std::string_view reason,
                                 std::string_view spared) const {
  TRY(io(make_directories(folder_)));
  // Chosen before the copy, so that a name conflict fails without copying the database.
  const auto file = TRY(free_path(backup_stem(now, app_version(), reason)));

  // Always the same name, so that what a crash leaves is replaced by the next backup.
  const auto unfinished = folder_ / "backup.part";
  const ScopeExit tidy([&] { discard(unfinished); });
  TRY(copy_database(database, unfinished));
  TRY(io(move_into_place(unfinished, file)));

  TRY(prune(file.filename().native(), spared));
  return backup_file_from_path(file);
}

// Tries "STEM.db", then "STEM.1.db". A third backup with the same stem fails rather than replace
// an earlier one.
Result<fs::path> Backups::free_path(const std::string& stem) const {
  for (const char* ending : {".db", ".1.db"}) {
    if (auto file = folder_ / (stem + ending); !is_present(file)) return file;
  }
  return storage_error("output file already exists");
}

Result<> Backups::prune(std::string_view newest, std::string_view spared) const {
  const auto backups = TRY(list());
  // The list is newest first: of 13 backups, the last three are candidates. The new one is
  // compared by name because it can be among them if its name sorts low. A backup passed over here
  // is not made up for by deleting another, so more than ten can remain.
  for (const auto& backup : backups | std::views::drop(backups_kept)) {
    if (backup.name == newest || backup.name == spared) continue;
    // The new backup is already in place, so a failed deletion is only logged and does not fail
    // the backup.
    if (const auto deleted = delete_file(backup.path); !deleted) {
      log::warn("backup: could not prune {}: {}", backup.name, deleted.error().message);
    }
  }
  return {};
}

Result<std::vector<BackupFile>> Backups::list() const {
  const auto names = TRY(file_names_in(folder_));
  std::vector<BackupFile> backups;
  for (const auto& name : names | std::views::reverse) {
    // Partial files and ".txt" reports are skipped by their extension. One backup whose size
    // cannot be read fails the whole list.
    if (fs::path(name).extension() == ".db") backups.push_back(TRY(backup_file_from_path(folder_ / name)));
  }
  return backups;
}

Result<fs::path> Backups::path_of(const std::string& name) const {
  if (!is_backup_name(name)) return failed("not a backup file name: {}", name);
  auto file = folder_ / name;
  if (std::error_code ignored; !fs::is_regular_file(file, ignored)) return failed("no backup named {}", name);
  return file;
}

Result<> Backups::remove(const std::string& name) const {
  return delete_file(TRY(path_of(name)));
}

fs::path report_beside(const fs::path& backup) {
  return fs::path(backup).replace_extension("txt");
}

Result<fs::path> export_backup_file(const fs::path& backup, const fs::path& folder) {
  auto copy = folder / backup.filename();
  // If "x.db" is taken, "x-1.db" is tried, then "x-2.db", and so on.
  for (int number = 1; is_present(copy); ++number) {
    copy = folder / fmt::format("{}-{}.db", backup.stem().string(), number);
  }

  const fs::path unfinished = copy.string() + ".part";
  const ScopeExit tidy([&] { discard(unfinished); });
  std::error_code error;
  fs::copy_file(backup, unfinished, fs::copy_options::overwrite_existing, error);
  if (error) return system_failure(error.value());
  TRY(move_into_place(unfinished, copy));

  std::error_code most_have_no_report;
  // The report follows the name of the copy: "x-1.db" gets "x-1.txt". Without a report the export
  // still succeeds.
  fs::copy_file(report_beside(backup), report_beside(copy), most_have_no_report);
  return copy;
}

}  // namespace tessaron::storage
