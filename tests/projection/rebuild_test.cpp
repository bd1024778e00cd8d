/*
 * Replays the event log into the read tables and checks which rows come out, which events are
 * skipped, which files are left on disk and how much memory the reading takes. Events come from
 * real commands through submit or from log_event, which writes rows straight into order_events.
 * Tests then damage the tables, limit file sizes or restart the engine, and compare the rows and
 * the names of the files beside the venue's with what is expected.
 */
#include <malloc.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "base/scope_exit.h"
#include "projection/event_log.h"
#include "projection/read_model.h"
#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

class Rebuild : public EngineTest {
 protected:
  // Nothing checks the payload on this way in, so text that is not JSON reaches the log. Numbers
  // start at 1 in epoch 0, which the expected reasons quote.
  void log_event(std::string_view type, std::optional<std::string> order_id, std::string_view payload) {
    must(db().run(R"(INSERT INTO order_events
                     VALUES (0, ?1, ?1, 'command', '2026-03-10', ?2, 1, ?3, 'owner', 'master', ?4, 'now'))",
                  ++seq_, type, order_id, payload));
  }

  std::vector<std::string> files_beside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.path().filename().string().starts_with("tessaron.db"))
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
  }

 private:
  i64 seq_ = 0;
};

TEST_F(Rebuild, SkipsAndReportsWhatItCannotRead) {
  const auto opened =
      submit("order.open", R"({"orderType":"take_away","channel":"takeaway","brand":"roma"})")[0];
  // The stale check line has no event behind it, so the rebuild must drop it.
  tamper("DELETE FROM order_events; INSERT INTO check_lines VALUES ('stale', 'line', 1, 1);");
  log_event("item.added", "a", "not JSON");
  log_event("order.opened", std::nullopt, opened.payload.dump());
  log_event("item.added", "a", "{}");
  // An unknown type and a withheld event count as applied: with the good order.opened they make
  // the 3.
  log_event("from.a_newer_master", std::nullopt, "{}");
  log_event("withheld", std::nullopt, "{}");
  log_event("order.opened", "a", opened.payload.dump());

  // Skips are grouped by type under the reason of the first: seq 1 speaks for seq 3 too.
  EXPECT_EQ(json::to_value(must(projection::rebuild_read_model(db()))), parsed(R"({
    "applied": 3, "skipped": 3, "skippedByType": [
      {"eventType": "item.added", "count": 2, "reason":
       "bad payload for item.added (epoch 0, seq 1): invalid type: null, expected struct ItemAddedPayload"},
      {"eventType": "order.opened", "count": 1, "reason": "order.opened (epoch 0, seq 2) has no orderId"}]})"));
  EXPECT_EQ(rows("SELECT id FROM orders UNION SELECT check_id FROM check_lines"), "a");
  // The tables that it built beside the venue's file are gone, whether it ends well or not.
  EXPECT_THAT(files_beside(), testing::ElementsAre("tessaron.db", "tessaron.db-shm", "tessaron.db-wal"));

  // An unreadable event is skipped, but a broken constraint fails the whole rebuild, and even the
  // first b is not kept.
  log_event("order.opened", "b", opened.payload.dump());
  log_event("order.opened", "b", opened.payload.dump());
  EXPECT_THAT(refusal_of(projection::rebuild_read_model(db())),
              testing::StartsWith("storage: UNIQUE constraint failed"));
  EXPECT_EQ(rows("SELECT id FROM orders"), "a");
  EXPECT_THAT(files_beside(), testing::ElementsAre("tessaron.db", "tessaron.db-shm", "tessaron.db-wal"));
  EXPECT_EQ(rows("SELECT name FROM pragma_database_list WHERE name != 'main'"), "");
}

TEST_F(Rebuild, WhatARebuildCutOffLeftBesideTheVenueIsGoneWhenItOpensAgain) {
  submit("order.open", R"({"orderType":"take_away","channel":"takeaway","brand":"roma"})");
  // The prefix alone, with nothing after its last dash, is enough for a file to be removed;
  // tessaron.db-rebuilt does not have that prefix and stays.
  for (const auto* name :
       {"tessaron.db-rebuild-0a", "tessaron.db-rebuild-0a-journal", "tessaron.db-rebuild-"})
    std::ofstream(folder / name) << "half a rebuild";
  std::ofstream(folder / "tessaron.db-rebuilt") << "someone else's";
  restart();
  EXPECT_THAT(files_beside(), testing::ElementsAre("tessaron.db", "tessaron.db-rebuilt", "tessaron.db-shm",
                                                   "tessaron.db-wal"));
  EXPECT_EQ(must(projection::rebuild_read_model(db())).applied, 1);
}

/// A write that fails, as on a full disk, fails the rebuild and leaves the tables as they were.
TEST_F(Rebuild, AWriteThatFailsLeavesTheTablesAsTheyWere) {
  for (int n = 0; n < 300; ++n)
    submit("order.open", R"({"orderType":"take_away","channel":"takeaway","brand":"roma"})");
  const auto before = rows("SELECT id FROM orders ORDER BY id");
  must(db().one<i64>("PRAGMA wal_checkpoint(TRUNCATE)"));
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Passing the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
  // write fail with an error that SQLite can report.
  const auto was = std::signal(SIGXFSZ, SIG_IGN);
  // Runs on an early return from an ASSERT too, so that the limit does not outlive the test.
  const ScopeExit restore([&] {
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, was);
  });
  // Less than the rebuilt tables take, beside the venue's file or in its log.
  rlimit small = limit;
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THAT(refusal_of(projection::rebuild_read_model(db())), testing::HasSubstr("disk I/O error"));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  EXPECT_EQ(rows("SELECT id FROM orders ORDER BY id"), before);
  EXPECT_THAT(files_beside(), testing::ElementsAre("tessaron.db", "tessaron.db-shm", "tessaron.db-wal"));
  EXPECT_EQ(must(projection::rebuild_read_model(db())).applied, 300);
  EXPECT_EQ(rows("SELECT id FROM orders ORDER BY id"), before);
}

// A table that holds the rebuilt rows already is left as it lies, so a rebuild has to tell every difference.
TEST_F(Rebuild, PutsBackEveryRowThatDiffersHoweverLittle) {
  for (const auto* type : {"take_away", "delivery", "take_away"})
    submit("order.open", fmt::format(R"({{"orderType":"{}","channel":"takeaway","brand":"roma"}})", type));
  const auto orders = [&] { return rows("SELECT rowid, * FROM orders ORDER BY rowid"); };
  const auto as_built = orders();
  // The third keeps the id's bytes and changes only their storage class. In the last, the INSERT
  // meets an id that exists and does nothing, so row 2 goes missing and row 1 is its copy under
  // another id.
  for (const auto* change : {
           "UPDATE orders SET note = 'changed' WHERE rowid = 2",
           "UPDATE orders SET order_type = upper(order_type) WHERE rowid = 3",
           "UPDATE orders SET id = CAST(id AS BLOB) WHERE rowid = 1",
           "UPDATE orders SET rowid = 10 WHERE rowid = 3",
           "DELETE FROM orders WHERE rowid = 1; INSERT INTO orders SELECT * FROM orders WHERE rowid = 2 "
           "ON CONFLICT DO NOTHING; UPDATE orders SET rowid = 1, id = 'stale' WHERE rowid = 2",
       }) {
    SCOPED_TRACE(change);
    tamper(change);
    ASSERT_NE(orders(), as_built);
    must(projection::rebuild_read_model(db()));
    EXPECT_EQ(orders(), as_built);
  }
}

TEST_F(Rebuild, TheLogIsReadOneEventAtATime) {
  // Large blocks can be mapped apart from the arenas, where uordblks misses them, so hblkhd is
  // added.
  const auto heap_bytes = [] { return static_cast<i64>(mallinfo2().uordblks + mallinfo2().hblkhd); };
  const auto payload = json::quote(std::string(100'000, 'x'));
  for (int n = 0; n < 200; ++n) log_event("withheld", std::nullopt, payload);

  const auto before = heap_bytes();
  std::vector<i64> growth;
  must(projection::each_logged_event(db(), [&](const Event&) -> Result<> {
    growth.push_back(heap_bytes() - before);
    return {};
  }));
  // The payloads come to 20 MB, so holding them all would pass 5 MB. The size is checked as well,
  // since Each accepts an empty list.
  EXPECT_THAT(growth, testing::AllOf(testing::SizeIs(200), testing::Each(testing::Lt(5'000'000))));
}

}  // namespace
}  // namespace tessaron::test
