#pragma once

#include "base/files.h"
#include "db/soundness.h"
#include "model/damaged_database.h"

/// A device whose database cannot be read opens its window on a page that offers the backups beside it,
/// instead of stopping at its start. The file is kept as it lies until one of them is restored in its place.
namespace tessaron::app {

/// The file as the page describes it when SQLite cannot read it; none when it reads, or when whatever keeps
/// it from being looked at is no damage of the file's own, which the start then meets and reports.
std::optional<DamagedDatabase> find_damaged_database(const fs::path& data_directory, const fs::path& file,
                                                     db::Scrutiny scrutiny);

/// Whether a command is served while the database cannot be read: the page's own, and the window's.
bool serves_while_damaged(std::string_view command);

/// The write-ahead log beside a database as a start found it, which a crash may have left. Damage deep in the
/// file shows only once the start reads there, after it has written to the log; so the start keeps a copy
/// until it has come up, and puts it back if it meets damage. The file itself it does not write before then
/// (`db::CheckpointHold`), and so the file and its log are left byte for byte as they were found.
class FoundLog {
 public:
  /// Keeps a copy of the log beside `file`, if there is one, under a name of its own beside it.
  static Result<FoundLog> keep(const fs::path& file);

  FoundLog(FoundLog&& other) noexcept;
  FoundLog& operator=(FoundLog&&) = delete;
  /// Drops the copy.
  ~FoundLog();

  /// Puts the log back as it was found, or removes it if there was none, with the index of the log that it
  /// replaces. No connection may have the file open.
  Result<> put_back();

  /// Removes the log's index beside the file, which SQLite makes again from the log whenever it opens the
  /// file, even only to read it. No connection may have the file open.
  Result<> remove_index();

 private:
  FoundLog(const fs::path& file, bool found);

  fs::path log_;
  fs::path index_;
  fs::path copy_;
  bool found_;
};

}  // namespace tessaron::app
