#include "app/damaged_database.h"

#include <algorithm>
#include <array>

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

}  // namespace tessaron::app
