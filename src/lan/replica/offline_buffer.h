#pragma once

#include "base/clock.h"
#include "db/connection.h"
#include "model/envelope.h"
#include "model/offline_order.h"

/// Where a terminal keeps new orders while its master is out of reach. Nothing is checked here: the master
/// judges each command when it is replayed.
namespace tessaron::lan {

/// A row of `offline_commands`: a command kept while the master was out of reach, and what became of it.
struct OfflineCommandRow {
  RECORD(OfflineCommandRow);
  FIELD(i64, seq, "The order in which the commands were kept, numbered by SQLite.");
  FIELD(std::string, local_order_id);
  FIELD(std::string, command, "The command, as JSON.");
  FIELD(OfflineStatus, status);
  FIELD(std::optional<std::string>, error, "Why the master refused it.");
  FIELD(std::string, created_at);
  FIELD(std::optional<std::string>, master_order_id,
        "Of a replayed opening: the id that the master gave the order.");
};

inline constexpr db::Table<OfflineCommandRow> offline_commands{"offline_commands"};

/// The id that a command would wait under. None for one that may not wait: only an order's opening may, and
/// the lines and the firing of an order that was opened offline.
std::optional<std::string> local_order_id_of(const Command& command);

/// A command id is stored once, however often it is given.
Result<> enqueue_offline_command(db::Connection& db, std::string_view local_order_id, const Command& command,
                                 Instant now);

/// Whether commands of that order still wait, so that a further one has to queue behind them.
Result<bool> order_is_waiting(db::Connection& db, std::string_view local_order_id);

/// Whether the buffer holds anything that the master has not taken, refused commands included.
Result<bool> has_unreplayed_commands(db::Connection& db);

/// The orders that still wait or were refused, oldest first.
Result<std::vector<OfflineOrderView>> offline_order_views(db::Connection& db);

Result<> discard_offline_order(db::Connection& db, std::string_view local_order_id);

}  // namespace tessaron::lan
