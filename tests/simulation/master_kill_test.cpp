// A busy day at a master that is killed with SIGKILL, again and again, at random points, between commands or
// in one. After each kill the venue's file has to hold every command that was acknowledged, each once, with a
// drawer that balances and a database that SQLite finds sound.
//
// TESSARON_KILLS sets how many kills, TESSARON_SEEDS the seeds; each kill point is printed on failure.

#include <future>

#include "base/clock.h"
#include "base/ids.h"
#include "model/submit.h"
#include "simulation/host_process.h"
#include "simulation/seeds.h"
#include "support/traffic/books.h"
#include "support/traffic/traffic.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;
using json::Object;

i64 kills_asked(i64 usually) {
  const char* asked = std::getenv("TESSARON_KILLS");
  return parse_integer(asked ? asked : "").value_or(usually);
}

/// Where a kill landed: after how many commands of its round, and how long after the last began.
struct KillPoint {
  i64 day = 0;
  i64 round = 0;
  i64 commands_before = 0;
  i64 delay_us = 0;

  std::string describe() const {
    return fmt::format("day {} round {}: {} commands, then a kill {} µs into the next", day, round,
                       commands_before, delay_us);
  }
};

class MasterKill : public testing::TestWithParam<i64> {
 protected:
  /// A new day on a new master: the books of one stay small enough to check after every kill.
  void open_day() {
    master.emplace();
    owner = open_traffic_master(*master);
    books.emplace(must(db::Connection::open(master->directory / "tessaron.db", db::Access::ReadOnly)));
    acknowledged.clear();
    sent.clear();
    traffic.emplace(std::ref(dice));
  }

  Command envelope(const Move& move) const {
    return {new_id(), move.type, "till", owner, timestamp(system_clock().now()), move.payload};
  }

  /// False when the master did not answer: it died under the command.
  bool submit(const Command& command) {
    const auto answer = master->ask("submit_command", {{"command", json::to_value(command)}});
    if (answer.is_null()) {
      cut_off = command.command_id;
      return false;
    }
    EXPECT_NE(answer["error"]["message"], "internal error") << json::to_text(command);
    if (answer["status"] != "ok") return true;
    const auto outcome = must(json::from_value<SubmitOutcome>(answer["data"]));
    std::vector<std::string> event_ids;
    for (const auto& event : outcome.events) event_ids.push_back(event.event_id);
    if (!event_ids.empty()) {
      const auto [kept, first] = acknowledged.try_emplace(command.command_id, event_ids);
      acknowledged_in_all += first ? 1 : 0;
      EXPECT_EQ(kept->second, event_ids) << "a resent command ran again: " << json::to_text(command);
    }
    traffic->learn(outcome.events);
    return true;
  }

  bool trade() {
    // Now and then a command that went before comes again, as a till does that never heard its answer.
    if (!sent.empty() && dice(10) == 0)
      return submit(sent[sent.size() - 1 - dice(std::min<std::size_t>(sent.size(), 8))]);
    return submit(sent.emplace_back(envelope(traffic->next(*books))));
  }

  /// Trades for a while, then kills the master in the middle of what it is doing.
  KillPoint kill_while_trading(KillPoint point) {
    point.commands_before = static_cast<i64>(dice(25));
    for (i64 done = 0; done < point.commands_before; ++done) {
      if (!trade()) throw std::logic_error("the master died unasked");
    }
    point.delay_us = static_cast<i64>(dice(4000));
    const auto killing =
        std::async(std::launch::async, [this, delay = std::chrono::microseconds(point.delay_us)] {
          std::this_thread::sleep_for(delay);
          master->kill();
        });
    while (trade()) {
    }
    return point;
  }

  /// What has to hold of the file the master left behind.
  void expect_books_whole(const KillPoint& point) {
    SCOPED_TRACE(point.describe());
    auto file = must(db::Connection::open(master->directory / "tessaron.db", db::Access::ReadOnly));
    EXPECT_EQ(must(file.one<std::string>("PRAGMA integrity_check")), "ok");
    for (const auto& [command_id, event_ids] : acknowledged) {
      EXPECT_EQ(
          must(file.all<std::string>(
              "SELECT event_id FROM order_events WHERE command_id = ?1 ORDER BY epoch, seq", command_id)),
          event_ids)
          << "an acknowledged command was lost or changed";
    }
    EXPECT_FALSE(must(file.exists(
        "SELECT 1 FROM order_events GROUP BY command_id HAVING MAX(seq) - MIN(seq) + 1 != COUNT(*)")))
        << "a command's events are not one run";
    EXPECT_THAT(faults_in_books(file), testing::IsEmpty());
    cut_off_but_kept +=
        must(file.exists("SELECT 1 FROM order_events WHERE command_id = ?1", cut_off)) ? 1 : 0;
    cut_off.clear();
  }

  Dice dice = seeded_dice(static_cast<u64>(GetParam()));
  std::optional<Traffic> traffic;
  std::optional<HostProcess> master;
  std::optional<db::Connection> books;
  std::string owner;
  std::vector<Command> sent;
  std::map<std::string, std::vector<std::string>> acknowledged;
  i64 acknowledged_in_all = 0;
  /// The command that a kill left without an answer, and how often such a command had been kept.
  std::string cut_off;
  i64 cut_off_but_kept = 0;
};

TEST_P(MasterKill, KeepsEveryAcknowledgedCommandOnce) {
  SCOPED_TRACE(repeat_with(GetParam()));
  constexpr i64 kills_a_day = 40;
  const i64 kills = kills_asked(6);
  KillPoint point;
  for (i64 kill = 0; kill < kills && !HasFailure(); ++kill) {
    if (kill % kills_a_day == 0) open_day();
    point = kill_while_trading({.day = kill / kills_a_day, .round = kill % kills_a_day});
    expect_books_whole(point);
    master->start();
    // The first command after a restart is often one that was cut off.
    if (!sent.empty()) {
      ASSERT_TRUE(submit(sent.back())) << point.describe();
    }
  }
  expect_books_whole(point);
  std::cout << fmt::format(
      "seed {}: {} kills over {} days, {} commands acknowledged; {} commands cut off by a kill were in the log "
      "and {} were not\n",
      GetParam(), kills, (kills + kills_a_day - 1) / kills_a_day, acknowledged_in_all, cut_off_but_kept,
      kills - cut_off_but_kept);
}

INSTANTIATE_TEST_SUITE_P(Seed, MasterKill, seeds(1), testing::PrintToStringParamName());

}  // namespace
}  // namespace tessaron::test
