/*
 * Measures this device's database, counts its unfinished work and compacts it. Compacting ends in
 * database_stats, so its answer is measured after the vacuum.
 */
#include "app/command.h"
#include "app/device_profile.h"
#include "storage/database_file.h"
#include "storage/statistics.h"

namespace tessaron::app {
namespace {

Result<DatabaseStats> database_stats(Call& call) {
  const auto file = database_file_name(call.data_directory());
  return call.read([&](db::Connection& db) { return storage::measure_database(db, file); });
}
SLOW_COMMAND(database_stats, "", "Facts about this device's database.");

READ_COMMAND(Slow, outstanding_work, storage::count_outstanding_work,
             "What is unfinished on this device, for the warning before a destructive act.");

Result<DatabaseStats> compact_database(Call& call) {
  {
    const auto lease = call.runtime().lease();
    // The inner TRY refuses a device without a role, and the outer one passes on a failed vacuum.
    // The enclosing block gives the lease back before database_stats starts its own read.
    TRY(TRY(lease.require_role())->with_database([](db::Connection& db) {
      return storage::vacuum_database(db);
    }));
  }
  return database_stats(call);
}
SLOW_COMMAND(
    compact_database, "",
    "Gives free pages back to the file system and answers the new facts. It destroys nothing, but sales "
    "wait until it is done.");

}  // namespace
}  // namespace tessaron::app
