/*
 * Carries what is known of a database that could not be read at start: where it lies, what is
 * wrong and where the backups are kept.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct DamagedDatabase {
  RECORD(DamagedDatabase,
         "The venue's database that this device could not read when it started. It lies as it was found "
         "until a backup is restored in its place.");
  FIELD(std::string, path, "Where the file lies, for whoever supports the venue.");
  FIELD(i64, bytes);
  FIELD(std::string, cause, "SQLite's words for what is wrong with it.");
  FIELD(std::string, backups_folder, "Where this device keeps its backups.");
};

}  // namespace tessaron
