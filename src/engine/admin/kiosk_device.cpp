/*
 * Finds a free name for a kiosk by trying the stem, then the stem with 2, 3 and so on, until no
 * active device has it.
 */
#include "engine/admin/kiosk_device.h"

#include "base/text.h"

namespace tessaron::engine {
namespace {

Result<bool> name_is_taken(db::Connection& db, std::string_view name) {
  return db.exists("SELECT 1 FROM device_registry WHERE active = 1 AND lower(name) = lower(?1)", name);
}

}  // namespace

Result<std::string> next_kiosk_device_name(db::Connection& db, std::string_view requested) {
  const auto stem = non_blank(requested).value_or("Kiosk");
  auto name = stem;
  // With "Bar" and "bar 2" active, asking for "Bar" gives "Bar 3", as case is ignored.
  for (int number = 2;; ++number) {
    if (!TRY(name_is_taken(db, name))) return name;
    name = fmt::format("{} {}", stem, number);
  }
}

}  // namespace tessaron::engine
