/*
 * Describes what the updater reports: a single result for a check, and a series of progress values
 * for an install. Each progress value is one of two records, told apart by its `phase` text; the
 * downloading one carries byte counts and the installing one carries nothing more.
 */
#pragma once

#include "json/record.h"

/// What the updater tells the front end: what a check of the update feed found, and how an install goes.
namespace tessaron {

struct UpdateCheck {
  RECORD(UpdateCheck, "What an update check found.");
  FIELD(std::string, current_version, "This build's version, as the About card prints it.");
  FIELD(std::optional<std::string>, available, "The version on offer; null when this build is current.");
  FIELD(std::optional<std::string>, notes, "The release notes that the update manifest carried, if any.");
  FIELD(std::optional<std::string>, published_at,
        "The manifest's publish date in RFC 3339 form, if it carried one.");
  FIELD(std::string, endpoint,
        "The manifest address that the check asked, so that the About card can name the host it asked when "
        "that host was unreachable.");
};

struct UpdateDownloading {
  RECORD(UpdateDownloading, "Part of the package has arrived.");
  // A running count, not the size of the latest piece: after pieces of 1000 and 500 bytes it reads
  // 1500.
  FIELD(u64, downloaded, "The bytes of the package received so far in this download.");
  // Test for null before working out a share; 1500 of 6000 is a quarter, but without a total there
  // is only the count to show.
  FIELD(std::optional<u64>, total,
        "The package's size as the download announced it; null when it announced none.");
};

struct UpdateInstalling {
  RECORD(UpdateInstalling, "The package has arrived whole, was verified and installed.");
};

/// The payload of tessaron://update-progress.
struct UpdateProgress : std::variant<UpdateDownloading, UpdateInstalling> {
  TAGGED_UNION(UpdateProgress, "phase", "downloading", "installing");
};
TYPE_DOC(UpdateProgress,
         "Download progress, emitted as tessaron://update-progress while update_install runs.");

inline constexpr std::string_view update_progress_event_name = "tessaron://update-progress";

}  // namespace tessaron
