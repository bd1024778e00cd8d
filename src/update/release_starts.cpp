/*
 * Keeps the start record of each release as small files beside the release folders, and judges
 * from them whether a release may run again. An empty `.up` file counts by its presence alone,
 * while the `.starts` file holds JSON. Each function checks the version with `is_release_name`
 * before building a path from it. The verdict reads both files, and a release that came up once
 * outweighs any number of failed starts.
 */
#include "update/release_starts.h"

#include "json/json.h"
#include "json/record.h"
#include "update/releases.h"

namespace tessaron::update {
namespace {

struct StartsFile {
  RECORD(StartsFile, "How a release has fared when it was started.");
  FIELD(std::string, first_started_at);
  FIELD_OR(i64, failed_starts, 0, "Ends before its runtime came up.");
};

fs::path up_file(const fs::path& releases, std::string_view version) {
  return releases / fmt::format("{}.up", version);
}

fs::path starts_file(const fs::path& releases, std::string_view version) {
  return releases / fmt::format("{}.starts", version);
}

}  // namespace

Result<> mark_release_up(const fs::path& releases, std::string_view version) {
  if (!is_release_name(version)) return failed("the version \"{}\" cannot name a release", version);
  if (is_release_up(releases, version)) return {};
  TRY(make_directories(releases));
  return write_file_atomically(up_file(releases, version), "");
}

bool is_release_up(const fs::path& releases, std::string_view version) {
  if (!is_release_name(version)) return false;
  std::error_code error;
  return fs::is_regular_file(up_file(releases, version), error);
}

// A missing file, text that does not parse and a refused name all give none, so a caller cannot
// tell them apart.
std::optional<ReleaseStarts> release_starts(const fs::path& releases, std::string_view version) {
  // A version comes from a feed before its signature is checked: one that names no release reads nothing.
  if (!is_release_name(version)) return std::nullopt;
  const auto text = read_file(starts_file(releases, version));
  if (!text) return std::nullopt;
  const auto file = json::from_text<StartsFile>(*text);
  if (!file) return std::nullopt;
  // The count is clamped while it is still 64 bits wide, so the cast to int cannot overflow: -3
  // reads as 0 and 5000000000 as 1000.
  return ReleaseStarts{.first_started_at = file->first_started_at,
                       .failed_starts = static_cast<int>(std::clamp<i64>(file->failed_starts, 0, 1000))};
}

Result<> record_release_starts(const fs::path& releases, std::string_view version,
                               const ReleaseStarts& starts) {
  if (!is_release_name(version)) return failed("the version \"{}\" cannot name a release", version);
  TRY(make_directories(releases));
  const StartsFile file{.first_started_at = starts.first_started_at, .failed_starts = starts.failed_starts};
  return write_file_atomically(starts_file(releases, version), json::to_text(file));
}

// One failed start leaves a release good enough to try, the second makes it bad. Without readable
// notes it is not bad.
bool is_release_bad(const fs::path& releases, std::string_view version) {
  if (is_release_up(releases, version)) return false;
  const auto starts = release_starts(releases, version);
  return starts && starts->failed_starts >= failures_that_make_bad;
}

// Both files must go: a leftover `.up` would keep a fresh install from ever counting as bad.
void forget_release_starts(const fs::path& releases, std::string_view version) {
  if (!is_release_name(version)) return;
  std::error_code ignored;
  fs::remove(up_file(releases, version), ignored);
  fs::remove(starts_file(releases, version), ignored);
}

}  // namespace tessaron::update
