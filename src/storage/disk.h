#pragma once

#include <vector>

#include "base/files.h"

/// The file system as backups meet it. Its failures read "io: …".
namespace tessaron::storage {

Failure io_failure(const Error& cause);
Failure io_failure(std::error_code cause);

/// That of `errno`.
Failure last_io_failure();

/// Marks the failure of one of the functions of base/files.h.
template <class T>
Result<T> io(Result<T> outcome) {
  if (!outcome) return io_failure(outcome.error());
  return outcome;
}

/// How people are told of any failure of this layer: "sqlite: …", "io: …", "decrypt: …".
std::string fault_text(const Error& error);

/// False too for what cannot be looked at, such as a share that is not connected.
bool is_present(const fs::path& path);

Result<u64> size_of(const fs::path& file);

/// A missing file is a failure.
Result<> delete_file(const fs::path& file);

/// Removes whatever is there, if it can.
void discard(const fs::path& path);

/// The names of a folder's regular files in byte order; none when the folder is missing.
Result<std::vector<std::string>> file_names_in(const fs::path& folder);

}  // namespace tessaron::storage
