/*
 * Walks the waiting commands in the order they were kept, hands each to `deliver`, and records the
 * answer on its row before reading the next. The buffer is held only for each short read or write,
 * never while a command is being delivered. A refusal is recorded and the walk goes on; another
 * error ends it and leaves that row waiting for a later run.
 */
#include "lan/replica/offline_replay.h"

#include "model/offline_order.h"
#include "model/order.h"

namespace tessaron::lan {
namespace {

/// A waiting command, read from `offline_commands waiting`, with the id that its order has on the master by
/// now.
struct PendingOfflineCommand {
  RECORD(PendingOfflineCommand);
  FIELD(i64, seq);
  FIELD(std::string, local_order_id);
  FIELD(std::string, command);
  // Worked out anew at each read, so a line sees the id that its opening was given a moment before
  // in the same run.
  FIELD(std::optional<std::string>, master_order_id, computed(R"sql((
      SELECT master_order_id FROM offline_commands opening
       WHERE opening.local_order_id = waiting.local_order_id AND master_order_id IS NOT NULL
       ORDER BY opening.seq DESC LIMIT 1))sql"));
};

/// The next waiting command. Rows are read one by one, so that a command buffered meanwhile goes too, and an
/// order discarded meanwhile does not.
Result<std::optional<PendingOfflineCommand>> pending_after(db::Connection& db, i64 seq) {
  return db.select_first<PendingOfflineCommand>(
      "FROM offline_commands waiting WHERE status = ?2 AND seq > ?1 ORDER BY seq LIMIT 1", seq,
      OfflineStatus::Pending);
}

class Replay {
 public:
  explicit Replay(const ReplayRoads& roads) : roads_(roads) {}

  Result<> run() {
    std::optional<PendingOfflineCommand> row;
    while (true) {
      TRY(roads_.with_buffer([&](db::Connection& db) -> Result<> {
        // Asking for a greater `seq` each time also moves the walk past a command that does not
        // parse. Such a row stays Pending and would otherwise be read forever.
        row = TRY(pending_after(db, row ? row->seq : 0));
        return {};
      }));
      if (!row) return {};
      if (auto command = json::from_text<Command>(row->command)) TRY(settle(*row, *std::move(command)));
    }
  }

  int accepted() const { return accepted_; }
  int rejected() const { return rejected_; }

 private:
  Result<> settle(const PendingOfflineCommand& row, Command command) {
    const bool opens_the_order = command.type == OrderOpenPayload::type;
    if (!opens_the_order) {
      // Without a master's id there is no order to add to, so the command is refused here and not
      // sent. Otherwise a line kept for `offline-c1` whose opening became `m7` goes out with
      // `orderId` set to `m7`.
      if (!row.master_order_id) return mark_rejected(row.seq, "order was not accepted by the master");
      command.payload.set("orderId", *row.master_order_id);
    }

    const auto outcome = roads_.deliver(command);
    if (outcome) {
      const bool names_the_order = opens_the_order && !outcome->events.empty();
      return mark_replayed(row.seq, names_the_order ? outcome->events.front().order_id : std::nullopt);
    }
    // The row stays Pending and nothing behind it is sent, which keeps the order of the commands
    // for the next run.
    if (!outcome.error().is_rejection()) return Failure(outcome.error());
    log::warn("offline replay: command {} rejected: {}", row.seq, outcome.error().describe());
    return mark_rejected(row.seq, outcome.error().describe());
  }

  Result<> mark_replayed(i64 seq, const std::optional<std::string>& master_order_id) {
    // Counted before the write, so the command counts as settled even if storing its mark fails.
    ++accepted_;
    return roads_.with_buffer([&](db::Connection& db) {
      return db.run(
          "UPDATE offline_commands SET status = ?3, error = NULL, master_order_id = ?2 WHERE seq = ?1", seq,
          master_order_id, OfflineStatus::Replayed);
    });
  }

  Result<> mark_rejected(i64 seq, std::string_view reason) {
    ++rejected_;
    return roads_.with_buffer([&](db::Connection& db) {
      return db.run("UPDATE offline_commands SET status = ?3, error = ?2 WHERE seq = ?1", seq, reason,
                    OfflineStatus::Rejected);
    });
  }

  // Held by reference, so the roads must outlive the run. Temporaries passed to
  // `replay_offline_buffer` last until that call returns.
  const ReplayRoads& roads_;
  int accepted_ = 0;
  int rejected_ = 0;
};

}  // namespace

bool replay_offline_buffer(const ReplayRoads& roads) {
  Replay replay(roads);
  const auto finished = replay.run();
  const bool settled_any = replay.accepted() + replay.rejected() > 0;
  if (!finished) {
    log::warn("offline replay failed (will retry next reconnect): {}", finished.error().describe());
  } else if (settled_any) {
    log::info("offline buffer replayed: {} accepted, {} rejected", replay.accepted(), replay.rejected());
  }
  return settled_any;
}

void replay_into_own_engine(engine::Engine& engine) {
  replay_offline_buffer({.with_buffer = [&](DatabaseWork work) { return engine.write_unlogged(work); },
                         .deliver = [&](const Command& command) { return engine.execute(command); }});
}

}  // namespace tessaron::lan
