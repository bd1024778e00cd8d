/*
 * Measures an installation for usage figures: its catalog items, its active staff, and whether it
 * is in use, judged by the last register session that was closed.
 */
#include "queries/install_figures.h"

namespace tessaron::queries {
namespace {

constexpr std::chrono::seconds active_window = std::chrono::days(7);

Result<u32> count(db::Connection& db, std::string_view sql) {
  const auto rows = TRY(db.one<i64>(sql));
  // Checked before the cast, which would wrap a larger count to a wrong small one.
  if (!std::in_range<u32>(rows)) return internal_error("a count of {} does not fit the usage figures", rows);
  return static_cast<u32>(rows);
}

}  // namespace

Result<Sizes> count_install_sizes(db::Connection& db) {
  return Sizes{.catalog_items = TRY(count(db, "SELECT COUNT(*) FROM catalog_items")),
               .staff = TRY(count(db, "SELECT COUNT(*) FROM staff WHERE active = 1"))};
}

Result<Activity> install_activity(db::Connection& db, Instant now) {
  // MAX over no rows still gives one row holding null, hence the optional.
  const auto last_close = TRY(db.one<std::optional<std::string>>(
      "SELECT MAX(closed_at) FROM register_sessions WHERE closed_at IS NOT NULL"));
  if (!last_close) return Activity::Unused;
  const auto closed = parse_timestamp(*last_close);
  // A closing time that cannot be read still proves some use, so it is not Unused.
  if (!closed) return Activity::Idle;
  // Exactly seven days still counts as active.
  return now - *closed > active_window ? Activity::Idle : Activity::Active;
}

}  // namespace tessaron::queries
