#include "app/damaged_database.h"

#include <algorithm>
#include <array>
#include <utility>

#include "storage/backups.h"
#include "storage/disk.h"

namespace tessaron::app {
namespace {

/// What the page reads and does, and what every window needs to be drawn in its owner's look and language.
constexpr std::array<std::string_view, 9> served_while_damaged = {
    "damaged_database", "restore_damaged_database", "list_backups",         "store_get",        "store_set",
    "log_write",        "window_set_fullscreen",    "window_is_fullscreen", "window_set_theme",
};

}  // namespace

std::optional<DamagedDatabase> find_damaged_database(const fs::path& data_directory, const fs::path& file,
                                                     db::Scrutiny scrutiny) {
  const auto damage = db::find_damage(file, scrutiny);
  if (!damage || !*damage) return std::nullopt;
  return DamagedDatabase{.path = file.string(),
                         .bytes = static_cast<i64>(storage::size_of(file).value_or(0)),
                         .cause = **damage,
                         .backups_folder = storage::Backups(data_directory).folder().string()};
}

bool serves_while_damaged(std::string_view command) {
  return std::ranges::find(served_while_damaged, command) != served_while_damaged.end();
}

FoundLog::FoundLog(const fs::path& file, bool found)
    : log_(file.string() + "-wal"),
      index_(file.string() + "-shm"),
      copy_(log_.string() + ".as-found"),
      found_(found) {}

FoundLog::FoundLog(FoundLog&& other) noexcept
    : log_(std::move(other.log_)),
      index_(std::move(other.index_)),
      copy_(std::exchange(other.copy_, {})),
      found_(other.found_) {}

FoundLog::~FoundLog() {
  if (!copy_.empty()) storage::discard(copy_);
}

Result<FoundLog> FoundLog::keep(const fs::path& file) {
  FoundLog found(file, storage::is_present(file.string() + "-wal"));
  // What an earlier start left, when the program ended before it could drop it.
  storage::discard(found.copy_);
  if (found.found_) {
    std::error_code failed;
    fs::copy_file(found.log_, found.copy_, failed);
    if (failed) return storage::io_failure(failed);
  }
  return found;
}

Result<> FoundLog::put_back() {
  if (found_) {
    // Synced before it takes the log's place: a power cut must not leave less than the crash did.
    TRY(storage::io(move_into_place(copy_, log_)));
  } else if (storage::is_present(log_)) {
    TRY(storage::delete_file(log_));
  }
  return remove_index();
}

Result<> FoundLog::remove_index() {
  if (storage::is_present(index_)) TRY(storage::delete_file(index_));
  return {};
}

}  // namespace tessaron::app
