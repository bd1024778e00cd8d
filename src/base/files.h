#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

/// Files that survive a power cut. Failures carry the system's own words.
namespace tessaron {

namespace fs = std::filesystem;

enum class FileAccess { Everyone, OwnerOnly };

Result<std::string> read_file(const fs::path& file);

/// Writes aside, syncs and renames: the file holds its old content or the new, never a mix.
Result<> write_file_atomically(const fs::path& file, std::string_view content,
                               FileAccess access = FileAccess::Everyone);

/// Syncs a finished file and moves it over `target`, which must be on the same file system.
Result<> move_into_place(const fs::path& finished, const fs::path& target);

/// Syncs a file, or a directory's entries, to the disk.
Result<> sync_to_disk(const fs::path& file_or_directory);

/// Hands the file to `take` block by block, so that it is never held whole.
Result<> read_in_blocks(const fs::path& file, const std::function<void(std::string_view)>& take);

/// Makes the directory and its parents, if they are missing.
Result<> make_directories(const fs::path& directory);

/// From here on every file and folder that this process makes, or a library in it makes, is its owner's
/// alone: the database with its journal, the logs, backups, films and whatever else lands in the data folder.
/// Called first thing in each program's `main`; the programs that it starts inherit it.
void keep_new_files_private();

/// Takes every permission of the group and of others from `tree` and from all below it, without following a
/// link. Answers how many files and folders were open to others; or, once it has tried them all, the failure
/// of the first that it could not close.
Result<std::size_t> close_to_others(const fs::path& tree);

/// The failure for an `errno` value.
Failure system_failure(int error_number);

}  // namespace tessaron
