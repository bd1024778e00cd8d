// Thousands of random commands through one engine. The fixture ends by checking that a rebuild changes
// nothing.

#include <signal.h>
#include <sys/resource.h>

#include "base/scope_exit.h"
#include "projection/order_totals.h"
#include "queries/order_view.h"
#include "simulation/seeds.h"
#include "support/engine/engine_test.h"
#include "support/traffic/books.h"
#include "support/traffic/traffic.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

// Traffic's own settings and catalog are loaded before any command runs, so the moves it makes up
// meet a venue that knows them.
class TradingVenue : public EngineTest {
 protected:
  TradingVenue() {
    for (const auto& [key, value] : Traffic::settings()) set(key, value);
    load_catalog("house", Traffic::catalog());
    act_as("owner");
  }

  i64 log_length() { return must(db().one<i64>("SELECT COUNT(*) FROM order_events")); }
};

class RandomTrade : public TradingVenue, public testing::WithParamInterface<i64> {};

TEST_P(RandomTrade, NeverFailsInsideAndKeepsTheBooksRight) {
  SCOPED_TRACE(repeat_with(GetParam()));
  Traffic traffic(seeded_dice(static_cast<u64>(GetParam())));
  for (int step = 0; step < 3000; ++step) {
    // Steps 0, 100, 200 and so on jump two hours, the others one second, so 3000 steps cover about
    // 61 hours.
    clock.advance(step % 100 == 0 ? 2h : 1s);
    const auto [type, payload] = traffic.next(db());
    SCOPED_TRACE(type + " " + payload.dump());
    const auto length = log_length();
    // Read before the attempt, because an accepted split changes the order that this total is
    // compared with below.
    const auto total_before = projection::order_total(db(), payload["orderId"].string_or());

    const auto outcome = attempt(type, payload);
    // A rejection is a fair answer to a random command; any other error ends the test.
    ASSERT_TRUE(outcome || outcome.error().is_rejection()) << outcome.error().describe();
    // A rejected command must add no row, an accepted one exactly as many as the events it
    // returns.
    ASSERT_EQ(log_length(), length + (outcome ? std::ssize(outcome->events) : 0));
    if (!outcome) continue;

    traffic.learn(outcome->events);
    if (type == "order.split_orders") {
      ASSERT_EQ(total_of_split_children(db(), outcome->events.back()), *total_before);
    }
    for (const auto& event : outcome->events) must(queries::order_view(db(), event.order_id.value_or("")));
  }
  EXPECT_THAT(faults_in_books(db()), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Seed, RandomTrade, seeds(8), testing::PrintToStringParamName());

class DiskTrouble : public TradingVenue {
 protected:
  /// Opens orders until the disk refuses, and gives the command that it refused.
  Command trade_until_refused() {
    for (int order = 0; order < 10'000; ++order) {
      const auto length = log_length();
      const auto [type, payload] = traffic.open_order();
      const auto sent = command(type, payload);
      // The command is kept as sent, so that the caller can submit the refused one again under the
      // same id.
      const auto outcome = engine->execute(sent);
      if (outcome) continue;
      EXPECT_FALSE(outcome.error().is_rejection());
      EXPECT_EQ(log_length(), length);
      return sent;
    }
    throw std::logic_error("the disk never refused");
  }

  // The refused command must run as new, not as a duplicate, and its single event must take the
  // next seq and outlast a restart.
  void expect_trading_to_resume(const Command& refused) {
    const auto length = log_length();
    const auto again = must(engine->execute(refused));
    EXPECT_FALSE(again.duplicate);
    EXPECT_EQ(again.events.front().seq, length + 1);
    restart();
    EXPECT_EQ(log_length(), length + 1);
    EXPECT_THAT(faults_in_books(db()), testing::IsEmpty());
  }

  Traffic traffic{seeded_dice(1)};
};

TEST_F(DiskTrouble, AFullDiskAcknowledgesNothingUntilThereIsRoom) {
  // SQLite does not go below the file's present size, so this stops growth there; orders may still
  // fit in free space.
  must(db().run_script("PRAGMA max_page_count = 1"));
  const auto refused = trade_until_refused();
  must(db().run_script("PRAGMA max_page_count = 1000000"));
  expect_trading_to_resume(refused);
}

TEST_F(DiskTrouble, AFailingWriteAcknowledgesNothingUntilItWorksAgain) {
  // The lambda's end restores the usual limit, before trading has to resume.
  const auto refused = [&] {
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const ScopeExit mend([&] { setrlimit(RLIMIT_FSIZE, &usual); });
    // Only the soft limit drops, to 100,000 bytes past the log's present size; keeping the hard
    // limit lets the soft one rise again.
    const rlimit small{fs::file_size(folder / "tessaron.db-wal") + 100'000, usual.rlim_max};
    // By default this signal would end the process; ignored, the oversized write fails with an
    // error instead.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    return trade_until_refused();
  }();
  expect_trading_to_resume(refused);
}

}  // namespace
}  // namespace tessaron::test
