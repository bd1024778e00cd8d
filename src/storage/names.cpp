/*
 * Builds the names of backups and archives, reads time, version and reason back out of them, and
 * picks the archives that may go. Writing and reading share one layout: a fixed prefix, a UTC time
 * of fixed width, then parts set apart by dashes. A change to the builder therefore has to be
 * matched in the readers, and older names must still be understood.
 */
#include "storage/names.h"

#include <set>

#include "base/calendar.h"
#include "base/text.h"

namespace tessaron::storage {
namespace {

constexpr std::string_view prefix = "tessaron-";
// 9 characters of prefix and 15 of time make 24. The "Z" is not counted, so each reader looks for
// it itself.
constexpr std::size_t time_end = prefix.size() + std::string_view("20250307-210409").size();

bool is_ascii_alphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// A name that holds ".." is refused as a path, and a dot at the end would make one with the ending.
bool is_lone_dot(std::string_view text, std::size_t at) {
  // Both dots of "1..2" fail this test and the name gets "1__2"; the last dot of "1." fails too
  // and gives "1_".
  return text[at] == '.' && at + 1 < text.size() && text[at + 1] != '.' && (at == 0 || text[at - 1] != '.');
}

std::string sanitised(std::string_view text) {
  std::string label;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Only the first byte of a UTF-8 character is replaced, so "é" becomes one underscore and not
    // two. Dashes are replaced as well, which keeps the version free of the separator.
    const bool continues_character = (static_cast<u8>(text[at]) & 0xC0) == 0x80;
    if (continues_character) continue;
    label += is_ascii_alphanumeric(text[at]) || is_lone_dot(text, at) ? text[at] : '_';
  }
  return label;
}

/// A half-written upload must not take the place of a whole archive.
std::optional<Date> date_of_archive(std::string_view name) {
  const auto time = time_in_name(name);
  if (!time || !name.substr(time_end).starts_with('Z') || name.ends_with(".part")) return std::nullopt;
  return parse_date(time->substr(0, time->find('T')));
}

/// The most recent periods of one length that have an archive, each known by its first day.
class Rung {
 public:
  explicit Rung(std::size_t capacity) : capacity_(capacity) {}

  // True only for the first archive of a period, and only while there is room. Callers have to
  // offer the newest first, or older periods would fill the rung.
  bool takes(Date period) { return periods_.size() < capacity_ && periods_.insert(period).second; }

 private:
  const std::size_t capacity_;
  std::set<Date> periods_;
};

}  // namespace

std::string backup_stem(Instant taken_at, std::string_view app_version, std::string_view reason) {
  return fmt::format("{}{}-v{}-{}", prefix, format_utc(taken_at, "%Y%m%d-%H%M%SZ"), sanitised(app_version),
                     sanitised(reason));
}

std::string offsite_archive_name(Instant taken_at, std::string_view app_version) {
  return backup_stem(taken_at, app_version, "offsite") + ".db.zst.age";
}

std::optional<std::string> time_in_name(std::string_view name) {
  if (name.size() < time_end || !name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const auto date = name.substr(0, 8);
  const auto time = name.substr(9, 6);
  if (!is_digits(date) || name[8] != '-' || !is_digits(time)) return std::nullopt;
  return fmt::format("{}-{}-{}T{}:{}:{}Z", date.substr(0, 4), date.substr(4, 2), date.substr(6),
                     time.substr(0, 2), time.substr(2, 2), time.substr(4));
}

BackupFile read_backup_name(const std::string& name) {
  // A name that does not follow the convention keeps itself as its time, with no version or
  // reason.
  BackupFile backup{.name = name, .created_at = name};
  const auto time = time_in_name(name);
  if (!time || !name.ends_with(".db")) return backup;

  auto rest = std::string_view(name).substr(time_end);
  rest.remove_suffix(std::string_view(".db").size());
  while (rest.starts_with('Z')) rest.remove_prefix(1);
  if (!rest.empty() && !rest.starts_with('-')) return backup;

  backup.created_at = *time;
  if (!rest.empty()) rest.remove_prefix(1);
  // The first dash ends the version and the reason takes all that follows: "v1.4.0-manual" gives
  // "1.4.0" and "manual".
  const auto dash = rest.find('-');
  if (rest.starts_with('v')) backup.app_version = rest.substr(0, dash).substr(1);
  if (dash != rest.npos) backup.reason = rest.substr(dash + 1);
  return backup;
}

std::vector<std::string> archive_retention_ladder(std::vector<std::string> names) {
  // The time has a fixed width and runs from year to second, so descending byte order puts the
  // newest archive first.
  std::ranges::sort(names, std::greater());
  Rung days(7), weeks(4), months(12);
  std::vector<std::string> retired;
  for (auto& name : names) {
    const auto date = date_of_archive(name);
    if (!date) continue;
    // All three rungs are asked before the decision, because one archive may count for its day,
    // its week and its month at once. Joining the calls with || would skip the later rungs and
    // leave their periods unrecorded.
    const bool daily = days.takes(*date);
    // A week is known by its Monday: 2025-03-07 is a Friday, weekday 5, so four days come off and
    // leave 2025-03-03.
    const bool weekly = weeks.takes(*date - (iso_weekday(*date) - 1));
    const bool monthly = months.takes(Date(date->year(), date->month(), 1));
    if (!daily && !weekly && !monthly) retired.push_back(std::move(name));
  }
  return retired;
}

}  // namespace tessaron::storage
