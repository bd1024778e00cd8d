#pragma once

#include "model/backup.h"
#include "model/database_stats.h"

/// The text beside the backup of a destructive act, which tells whoever finds it what went, by whom and why.
namespace tessaron::storage {

struct ResetReport {
  std::string action;
  std::string performed_at;
  std::string staff_id;
  std::string reason;
  DatabaseStats stats;
  Outstanding outstanding;
};

/// Answers the report's path. A failure is only logged: it is the backup that matters.
std::optional<std::string> write_reset_report(const BackupFile& backup, const ResetReport& report);

}  // namespace tessaron::storage
