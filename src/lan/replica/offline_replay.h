#pragma once

#include "engine/core/engine.h"

/// Handing the offline buffer to the master, in the order it was filled.
///
/// A replay may break off anywhere and be run again: the master runs a command id once, and the id that it
/// gave an order is kept with the order's opening.
namespace tessaron::lan {

using DatabaseWork = FunctionRef<Result<>(db::Connection&)>;

struct ReplayRoads {
  /// Runs its argument on the buffer's database, under that database's lock.
  FunctionRef<Result<>(DatabaseWork)> with_buffer;
  /// Gives a command to the master. An error that is no refusal ends the replay.
  FunctionRef<Result<engine::Execution>(const Command&)> deliver;
};

/// Logs its outcome, and answers whether any command was settled, one way or the other.
bool replay_offline_buffer(const ReplayRoads& roads);

/// For a terminal that was promoted while orders waited on it.
void replay_into_own_engine(engine::Engine& engine);

}  // namespace tessaron::lan
