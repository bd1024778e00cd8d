#pragma once

#include "base/clock.h"
#include "base/files.h"
#include "base/result.h"

/// How each release has fared when it was started, kept beside its folder in `releases/` (the folder itself
/// holds exactly its signed files). A release is good once its runtime has come up there, which the program
/// notes in
/// `<version>.up`; `<version>.starts` holds when the launcher first started it and how often it ended before
/// coming up. A release that has failed so twice and never came up is bad, and is not run again.
namespace tessaron::update {

/// What the launcher sets for the program it starts: the version of the release, or "packaged".
inline constexpr const char* release_variable = "TESSARON_RELEASE";
inline constexpr std::string_view packaged_build = "packaged";

/// The status with which a program that the launcher started asks it to start afresh, with whichever build is
/// then the one to run.
inline constexpr int restart_status = 75;
/// The status of a program whose own start failed, as opposed to one that could not start where it was asked
/// to (no display, or another instance holding the data folder).
inline constexpr int failed_start_status = 70;

inline constexpr int failures_that_make_bad = 2;

struct ReleaseStarts {
  std::string first_started_at;  ///< To the second, in UTC.
  int failed_starts = 0;
};

/// Notes that the runtime of `version` has come up. Once is enough; later calls change nothing.
Result<> mark_release_up(const fs::path& releases, std::string_view version);
bool is_release_up(const fs::path& releases, std::string_view version);

/// None for a release that was never started, or whose notes cannot be read.
std::optional<ReleaseStarts> release_starts(const fs::path& releases, std::string_view version);
Result<> record_release_starts(const fs::path& releases, std::string_view version,
                               const ReleaseStarts& starts);

/// Never up, and failed before it came up too often to be tried again.
bool is_release_bad(const fs::path& releases, std::string_view version);

/// Forgets how a release fared, for one that is installed afresh or removed.
void forget_release_starts(const fs::path& releases, std::string_view version);

}  // namespace tessaron::update
