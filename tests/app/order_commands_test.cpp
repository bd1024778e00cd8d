/*
 * Sends order commands through submit_command and reads the results back through the query
 * commands, the way a screen would. Each test sets up a master and inserts the staff member that
 * submit names as the author. One test follows a single order across the turn of the business
 * date; the other alternates writes and reads to catch stale answers.
 */
#include "engine/core/engine.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

class OrderCommands : public AppTest {
 protected:
  // Answers the first event the command produced. The command id defaults to the type, so a test
  // that sends one type several times passes its own ids, as the loop below does with "add 1" to
  // "add 3".
  json::Value submit(std::string type, std::string payload, std::string command_id = "") {
    const Command command{.command_id = command_id.empty() ? type : command_id,
                          .type = type,
                          .device_id = "master",
                          .staff_id = "ann",
                          .payload = parsed(payload)};
    return invoke("submit_command", fmt::format(R"({{"command": {}}})", json::to_text(command)))["events"][0];
  }
};

TEST_F(OrderCommands, ReadAnOrderUntilItsBusinessDateTurns) {
  EXPECT_EQ(failure("get_order", R"({"orderId": "x"})"), "device not set up");
  invoke("setup_master");
  must(with_engine([](engine::Engine& engine) {
    return engine.write_unlogged([&](db::Connection& db) {
      return db.run("INSERT INTO staff (id, name, role, source) VALUES ('ann', 'Ann', 'owner', 'local')");
    });
  }));
  EXPECT_EQ(answer("get_order", R"({"orderId": "x"})"), R"({"status":"ok","data":null})");

  // dump() keeps the JSON quotes, so the id can be pasted into later arguments and compared with
  // other dumped ids.
  const auto id = submit("order.open", R"(["take_away", "takeaway", "main"])")["orderId"].dump();
  const auto of_order = fmt::format(R"({{"orderId": {}}})", id);
  submit("order.add_external_items",
         fmt::format(
             R"([{}, "deli", "gs1", null, "main", [["7", "Soup", null, 2, 450, null, null, "pass"]]])", id));
  submit("order.send", of_order);

  // Two portions at 450 each make 900.
  EXPECT_EQ(invoke("get_order", of_order)["totalMinor"].integer(), 900);
  // The third event, after those for opening the order and adding the items.
  EXPECT_EQ(invoke("get_order_events", of_order)[2]["eventType"].string_or(), "ticket.fired");
  EXPECT_EQ(invoke("get_order_tickets", of_order)[0]["station"].string_or(), "pass");
  EXPECT_EQ(invoke("sibling_orders", of_order).dump(), "[]");

  // One minute before the date turns, the order still belongs to today. Quantities are in
  // thousandths, so 2 portions read as 2000.
  clock.set(*parse_timestamp("2026-03-15T05:59:00Z"));
  EXPECT_EQ(invoke("list_orders", R"({"openOnly": true})")[0]["id"].dump(), id);
  EXPECT_EQ(invoke("get_kds_tickets", R"({"includeServed": false})")[0]["items"][0]["qtyMilli"].integer(),
            2000);

  clock.set(*parse_timestamp("2026-03-15T06:00:00Z"));
  // Without a businessDate the list covers the current one, so the order drops out although it is
  // still open.
  EXPECT_EQ(invoke("list_orders", R"({"openOnly": true})").dump(), "[]");
  EXPECT_EQ(invoke("list_orders", R"({"businessDate": "2026-03-14", "openOnly": false})")[0]["id"].dump(),
            id);
  // A date in another notation matches nothing and is no failure.
  EXPECT_EQ(invoke("list_orders", R"({"businessDate": "14.03.2026", "openOnly": false})").dump(), "[]");
  EXPECT_EQ(invoke("get_kds_tickets", R"({"includeServed": true})").dump(), "[]");
  // The search has no such limit when from and to are left out, and a blank query filters nothing.
  EXPECT_EQ(invoke("search_orders", R"({"openOnly": true, "query": " "})")["rows"][0]["id"].dump(), id);
}

// Reads run on pooled readers beside the writer: one kept from an earlier read must not answer its old state.
TEST_F(OrderCommands, AReadSeesTheCommandAnsweredJustBeforeIt) {
  invoke("setup_master");
  must(with_engine([](engine::Engine& engine) {
    return engine.write_unlogged([&](db::Connection& db) {
      return db.run("INSERT INTO staff (id, name, role, source) VALUES ('ann', 'Ann', 'owner', 'local')");
    });
  }));
  const auto id = submit("order.open", R"(["take_away", "takeaway", "main"])")["orderId"].dump();
  const auto of_order = fmt::format(R"({{"orderId": {}}})", id);
  for (int line = 1; line <= 3; ++line) {
    // Both reads come before the write, so the passes expect 0, 450 and 900; a reader stuck on an
    // older state would lag by 450.
    EXPECT_EQ(invoke("get_order", of_order)["totalMinor"].integer(), 450 * (line - 1));
    EXPECT_EQ(invoke("list_orders", R"({"openOnly": true})")[0]["totalMinor"].integer(), 450 * (line - 1));
    submit("order.add_external_items",
           fmt::format(
               R"([{}, "deli", "gs{}", null, "main", [["7", "Soup", null, 1, 450, null, null, "pass"]]])", id,
               line),
           fmt::format("add {}", line));
  }
  EXPECT_EQ(invoke("get_order", of_order)["totalMinor"].integer(), 1350);
}

}  // namespace
}  // namespace tessaron::test
