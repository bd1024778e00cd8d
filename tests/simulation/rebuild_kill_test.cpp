// A master that is killed with SIGKILL while it rebuilds its read tables, at random points from the replay to
// the last file it deletes. After each kill the venue has to hold every event, and read tables either as they
// were or as the whole rebuild makes them, never a mix; SQLite has to find it sound, and when the master
// starts again nothing of the rebuild that was cut off may be left beside its file.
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

i64 kills_asked(i64 usually) {
  const char* asked = std::getenv("TESSARON_KILLS");
  return parse_integer(asked ? asked : "").value_or(usually);
}

class RebuildKill : public testing::TestWithParam<i64> {
 protected:
  fs::path venue() const { return master.directory / "tessaron.db"; }

  /// A day of trade, acknowledged and on disk, on a master that is then killed.
  void trade_a_day(i64 commands) {
    const auto owner = open_traffic_master(master);
    auto books = must(db::Connection::open(venue(), db::Access::ReadOnly));
    Traffic traffic(std::ref(dice));
    for (i64 done = 0; done < commands; ++done) {
      const auto move = traffic.next(books);
      const Command command{new_id(),    move.type, "till", owner, timestamp(system_clock().now()),
                            move.payload};
      const auto answer = master.ask("submit_command", {{"command", json::to_value(command)}});
      ASSERT_FALSE(answer.is_null());
      if (answer["status"] == "ok")
        traffic.learn(must(json::from_value<SubmitOutcome>(answer["data"])).events);
    }
    // Once the orders that stopped being open are in the tallies, so that no start after it changes the read
    // tables but a rebuild.
    for (int wait = 0; wait < 1000 && must(books.one<i64>("SELECT COUNT(*) FROM orders_to_tally")) > 0;
         ++wait)
      std::this_thread::sleep_for(5ms);
    master.kill();
  }

  /// Makes the read tables differ from what the log tells, as a fault would, so that a rebuild has to write.
  void spoil_read_tables() {
    auto file = must(db::Connection::open(venue()));
    must(file.run_script(R"(
        UPDATE orders SET note = 'spoiled';
        DELETE FROM order_items WHERE rowid % 3 = 0;
        INSERT INTO kiosk_pause VALUES (1, 1, 'spoiled', 'nobody', 'now') ON CONFLICT DO NOTHING;)"));
  }

  /// A copy of the venue's file as it is now.
  db::Connection copy_of_venue(const std::string& name) {
    const auto copy = copies / name;
    must(must(db::Connection::open(venue(), db::Access::ReadOnly)).run("VACUUM INTO ?1", copy.string()));
    return must(db::Connection::open(copy, db::Access::ReadOnly));
  }

  std::vector<std::string> left_beside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(master.directory.path())) {
      if (entry.path().filename().string().starts_with("tessaron.db-rebuild"))
        names.push_back(entry.path().filename().string());
    }
    return names;
  }

  Dice dice = seeded_dice(static_cast<u64>(GetParam()));
  HostProcess master;
  TempDir copies;
};

TEST_P(RebuildKill, LeavesTheTablesAsTheyWereOrWholeWhereverItIsCut) {
  SCOPED_TRACE(repeat_with(GetParam()));
  trade_a_day(150);
  auto rebuilt = copy_of_venue("rebuilt.db");
  spoil_read_tables();
  auto spoiled = copy_of_venue("spoiled.db");
  ASSERT_NE(first_difference(rebuilt, spoiled), std::nullopt);
  // Each start logs one more event of its own.
  const auto* const traded = "SELECT COUNT(*) FROM order_events WHERE type != 'device.started'";
  const auto events = must(rebuilt.one<i64>(traded));

  // How long a rebuild takes that nothing cuts off, so that the kills land within one.
  master.start();
  const auto start = std::chrono::steady_clock::now();
  master.invoke("rebuild_projections");
  const auto whole =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  master.kill();
  spoil_read_tables();

  i64 as_they_were = 0;
  const i64 kills = kills_asked(4);
  for (i64 kill = 0; kill < kills && !HasFailure(); ++kill) {
    master.start();
    ASSERT_THAT(left_beside(), testing::IsEmpty()) << "after kill " << kill;
    const auto delay = std::chrono::microseconds(dice(static_cast<u64>(whole.count()) * 5 / 4 + 1));
    SCOPED_TRACE(fmt::format("kill {}, {} µs into a rebuild of {} µs", kill, delay.count(), whole.count()));
    const auto killing = std::async(std::launch::async, [&] {
      std::this_thread::sleep_for(delay);
      master.kill();
    });
    master.ask("rebuild_projections");
    killing.wait();

    auto file = must(db::Connection::open(venue(), db::Access::ReadOnly));
    EXPECT_EQ(must(file.one<std::string>("PRAGMA integrity_check")), "ok");
    EXPECT_EQ(must(file.one<i64>(traded)), events);
    const auto from_rebuilt = first_difference(file, rebuilt);
    if (!from_rebuilt) {
      EXPECT_THAT(faults_in_books(file), testing::IsEmpty());
      spoil_read_tables();
      continue;
    }
    ++as_they_were;
    EXPECT_EQ(first_difference(file, spoiled), std::nullopt)
        << "neither as they were nor rebuilt: " << *from_rebuilt;
  }
  master.start();
  EXPECT_THAT(left_beside(), testing::IsEmpty());
  std::cout << fmt::format(
      "seed {}: {} kills in a rebuild of {} events ({} µs), {} of them before it took effect\n", GetParam(),
      kills, events, whole.count(), as_they_were);
}

INSTANTIATE_TEST_SUITE_P(Seed, RebuildKill, seeds(1), testing::PrintToStringParamName());

}  // namespace
}  // namespace tessaron::test
