/*
 * Describes backups on disk and the result of clearing the trading history, which is preceded by a
 * backup.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct BackupFile {
  RECORD(BackupFile, "One backup on disk. All but its size is read from its name, which survives a copy.");
  FIELD(std::string, name, "The bare file name, as deleting and restoring take it.");
  FIELD(std::string, path);
  FIELD(i64, bytes);
  // Not certain to be a time: a renamed file shows its name here, so parse it with that in mind.
  FIELD(std::string, created_at, "UTC; the file name itself when that does not follow the convention.");
  FIELD(std::optional<std::string>, app_version, "The version that took it.");
  FIELD(std::optional<std::string>, reason, "\"migration\", or the action that asked for it.");
};

struct ClearedHistory {
  RECORD(ClearedHistory, "What clearing the trading history removed.");
  FIELD(i64, events);
  FIELD(i64, orders);
  FIELD(i64, new_epoch, "The epoch that every paired replica now has to fetch a snapshot of.");
};

// `backup_name` is required but `report_path` is not: a report that could not be written does not
// turn a finished clearing into a failure.
struct ClearOutcome {
  RECORD(ClearOutcome);
  FIELD(ClearedHistory, cleared);
  FIELD(std::string, backup_name, "The backup taken just before.");
  FIELD(std::optional<std::string>, report_path, "Null when the report could not be written.");
};

}  // namespace tessaron
