#pragma once

#include "base/clock.h"
#include "model/backup.h"

/// Nothing about a backup or an archive is kept anywhere but in its name, so a folder of them can be copied
/// or synchronised and still lists correctly: "tessaron-20250307-210409Z-v1.4.0-manual.db".
namespace tessaron::storage {

/// The name without an ending. Whatever the reason holds, it is a plain file name.
std::string backup_stem(Instant taken_at, std::string_view app_version, std::string_view reason);

/// What a backup's name says; `path` and `bytes` stay empty.
BackupFile read_backup_name(const std::string& name);

std::string offsite_archive_name(Instant taken_at, std::string_view app_version);

/// "2025-03-07T21:04:09Z" for a name that begins with the prefix, the date and the time.
std::optional<std::string> time_in_name(std::string_view name);

/// The archives to retire, newest first: all but the newest of each of the last 7 dates, 4 weeks and 12
/// months that have one. A name that does not follow the convention is never retired.
std::vector<std::string> archive_retention_ladder(std::vector<std::string> names);

}  // namespace tessaron::storage
