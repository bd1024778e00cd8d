/*
 * Routes each domain command to the engine that can run it. On a master that is the local engine;
 * on a terminal with a master client the command is posted, and if the master cannot be reached,
 * commands of offline orders go into a local buffer. The answer shows which way it went: either
 * events with a duplicate flag, or the id of the buffered order.
 */
#include "model/submit.h"

#include "app/command.h"
#include "app/replica_runtime.h"
#include "lan/replica/offline_buffer.h"

namespace tessaron::app {
namespace {

// Takes the execution by value so that its events can be moved and not copied.
SubmitOutcome outcome_of(engine::Execution execution) {
  return {.events = std::move(execution.events), .duplicate = execution.duplicate};
}

Result<SubmitOutcome> buffer(Call& call, const std::string& local_order_id, const Command& command) {
  const auto lease = call.runtime().lease();
  // The inner `TRY` covers a device without a role, the outer one a failed write. Success is
  // reported only once the command is stored.
  TRY(TRY(lease.require_role())->with_database([&](db::Connection& db) {
    return lan::enqueue_offline_command(db, local_order_id, command, call.clock().now());
  }));
  return SubmitOutcome{.buffered_local_order_id = local_order_id};
}

bool is_kiosk(Call& call) {
  const auto lease = call.runtime().lease();
  // The cast gives null for any other kind of role, so a master is never taken for a kiosk.
  const auto* replica = lease.as<ReplicaRuntime>();
  return replica && replica->is_kiosk();
}

/// The master may have run the command all the same. Replaying it is safe, as it keeps its id.
Result<SubmitOutcome> without_master(Call& call, const Command& command, const Error& cause) {
  // Tested before the order id, so a kiosk that loses its master gets an error here even for a
  // command that could be buffered.
  if (is_kiosk(call)) {
    log::warn("master unreachable from a kiosk; nothing buffered: {}", cause.describe());
    return failed("master unreachable — please order at the counter");
  }
  if (const auto local_order_id = lan::local_order_id_of(command))
    return buffer(call, *local_order_id, command);
  log::warn("master unreachable and command not bufferable: {}", cause.describe());
  return failed("master unreachable — only new offline orders can be taken right now");
}

Result<SubmitOutcome> forward_to_master(Call& call, lan::MasterClient& master, const Command& command) {
  // The master knows nothing yet of an order that waits here, even if it is back by now.
  if (const auto local_order_id = lan::local_order_id_of(command)) {
    // Keeps the commands of one order in sequence. If an order was opened offline and the master
    // then returns, an item added now joins the buffer; posted directly, it would arrive before
    // the order it belongs to.
    const bool waits = TRY(call.read([&](auto& db) { return lan::order_is_waiting(db, *local_order_id); }));
    if (waits) return buffer(call, *local_order_id, command);
  }

  auto execution = master.post_command(command);
  // A rejection is the master's own decision and goes back as it is. Buffering it would only
  // repeat a command that was already refused. Any other error counts as the master being out of
  // reach.
  if (!execution && execution.error().is_rejection()) return Failure(execution.error());
  if (!execution) return without_master(call, command, execution.error());

  const auto lease = call.runtime().lease();
  // This must come before the next line, which moves the events out of `execution`.
  if (auto* replica = lease.as<ReplicaRuntime>()) replica->await_events(execution->events);
  return outcome_of(*std::move(execution));
}

Result<SubmitOutcome> submit_command(Call& call, Command command) {
  // A client exists only where commands have to be forwarded. That path keeps the command by
  // reference, as it may still need it for the buffer after posting; the local path has no further
  // use for it and moves it into the engine.
  if (const auto master = master_client_of(call.runtime())) return forward_to_master(call, *master, command);
  return outcome_of(
      TRY(call.on_master([&](engine::Engine& engine) { return engine.execute(std::move(command)); })));
}
COMMAND(submit_command, "command",
        "Runs one domain command. An id that has run before answers its first events again. A terminal that "
        "cannot reach its master keeps the commands of new orders for later.");

READ_COMMAND(Ordered, list_offline_orders, lan::offline_order_views,
             "The orders taken offline that still wait for the master, or that it refused.");

// Works on this device's own database through its role, so it does not need the master to be
// reachable.
Result<> discard_offline_order(Call& call, const std::string& local_order_id) {
  const auto lease = call.runtime().lease();
  return TRY(lease.require_role())->with_database([&](db::Connection& db) {
    return lan::discard_offline_order(db, local_order_id);
  });
}
COMMAND(discard_offline_order, "localOrderId", "Forgets an offline order. The master is not told.");

}  // namespace
}  // namespace tessaron::app
