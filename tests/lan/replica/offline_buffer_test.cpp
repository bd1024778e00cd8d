/*
 * Queues commands under a local order id in a real venue database, replays them to a lambda that
 * plays the master, and compares the order views that remain. `delivered` keeps growing over the
 * replays of one test, so it shows whether a command went out twice.
 */
#include "lan/replica/offline_buffer.h"

#include "engine/core/venue_database.h"
#include "lan/replica/offline_replay.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

using ::testing::ElementsAre;

class OfflineBufferTest : public ::testing::Test {
 protected:
  void buffer(const std::string& id, const std::string& type, std::string_view payload) {
    const Command command{.command_id = id, .type = type, .payload = parsed(payload)};
    must(lan::enqueue_offline_command(db, lan::local_order_id_of(command).value(), command, Instant{}));
  }

  /// The master refuses the command "refused", and the link breaks at `cut_at`.
  void replay(std::string_view cut_at = "") {
    const auto master = [&](const Command& command) -> Result<engine::Execution> {
      // The cut comes before the command is recorded, so it counts as undelivered; a refusal is
      // recorded first.
      if (command.command_id == cut_at) return failed("cut");
      delivered.push_back(command.command_id + " " + command.payload["orderId"].string_or("-"));
      if (command.command_id == "refused") return not_found("no such table");
      // The event's order id is what later commands must carry in place of their local one.
      return engine::Execution{.events = {Event{.order_id = "order-of-" + command.command_id}}};
    };
    lan::replay_offline_buffer({.with_buffer = [&](auto work) { return work(db); }, .deliver = master});
  }

  std::string views() { return json::to_text(must(lan::offline_order_views(db))); }

  TempDir home;
  db::Connection db = must(engine::open_venue_database(home / "replica.db"));
  std::vector<std::string> delivered;
};

TEST_F(OfflineBufferTest, ShowsWhatItCanOfAnyPayload) {
  // Written straight to the table, because "{" is no JSON that `buffer` could parse. It adds
  // nothing to the view.
  must(db.run(
      "INSERT INTO offline_commands (local_order_id, command, created_at) VALUES ('offline-a', '{', '')"));
  buffer("a", "order.open", R"({"tableId":"7","tabName":3})");
  // No quantity counts as 1, and the fractional 0.5 is skipped: 450 + 50 + 25 = 525.
  buffer("b", "item.add", R"({"orderId":"offline-a","catalogItemId":"tea","unitPriceMinor":450,
                              "modifiers":[{"priceDeltaMinor":50},{"priceDeltaMinor":0.5},{"priceDeltaMinor":25}]})");
  // Four times the largest 64-bit amount does not fit, so the line total stays at that maximum.
  buffer("c", "item.add", R"({"orderId":"offline-a","qty":4,"unitPriceMinor":9223372036854775807})");

  EXPECT_EQ(
      views(),
      R"([{"localOrderId":"offline-a","tableId":"7","tabName":null,"items":[)"
      R"({"name":"tea","qty":1,"unitPriceMinor":450,"lineTotalMinor":525},)"
      R"({"name":"","qty":4,"unitPriceMinor":9223372036854775807,"lineTotalMinor":9223372036854775807}],)"
      R"("sentToKitchen":false,"status":"pending","errors":[]}])");
}

TEST_F(OfflineBufferTest, ACutReplayGoesOnAndARefusedOpeningTakesItsLinesWithIt) {
  buffer("a", "order.open", "{}");
  buffer("refused", "order.open", "{}");
  buffer("a1", "item.add", R"({"orderId":"offline-a"})");
  buffer("r1", "order.send", R"({"orderId":"offline-refused"})");
  buffer("a2", "order.send", R"({"orderId":"offline-a"})");

  // The first replay stops at "a1", the second resumes there, and the third finds nothing to
  // deliver. "r1" is never sent, because its opening was refused.
  replay("a1");
  replay();
  replay();
  EXPECT_THAT(delivered, ElementsAre("a -", "refused -", "a1 order-of-a", "a2 order-of-a"));
  EXPECT_EQ(
      views(),
      R"([{"localOrderId":"offline-refused","tableId":null,"tabName":null,"items":[],"sentToKitchen":true,)"
      R"("status":"rejected","errors":["NotFound: no such table","order was not accepted by the master"]}])");
}

}  // namespace
}  // namespace tessaron::test
