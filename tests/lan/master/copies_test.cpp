#include "lan/master/copies.h"

#include "engine/core/venue_database.h"
#include "lan/master/master_test.h"
#include "projection/read_model.h"

namespace tessaron::test {
namespace {

using testing::HasSubstr;
using testing::Not;

using MasterCopies = MasterTest;

TEST_F(MasterCopies, ASnapshotHoldsEveryReadTableAndWhatJsonCanSayOfEachValue) {
  const auto till = pair("terminal");
  add(open_order(), "soup");
  tamper("UPDATE order_items SET note = CAST(x'61ff62' AS TEXT), name = x'00', vat_bp = 9e999");

  const auto snapshot = fetch(till, "/v1/snapshot");
  EXPECT_EQ(snapshot["seq"], head_seq());
  for (const auto table : projection::read_tables) {
    ASSERT_TRUE(snapshot["tables"][table].array()) << table;
    EXPECT_EQ(std::to_string(snapshot["tables"][table].elements().size()),
              rows(fmt::format("SELECT COUNT(*) FROM {}", table)));
  }
  const auto& line = snapshot["tables"]["order_items"][0];
  EXPECT_EQ(line["note"], "a\uFFFDb");
  EXPECT_TRUE(line["name"].is_null() && line["vat_bp"].is_null());
}

TEST_F(MasterCopies, SalesGoOnDuringASnapshotAndStayOutOfIt) {
  open_order();
  const auto seq_at_start = head_seq();
  std::string text;
  must(engine->readers().read([&](db::Connection& reader) {
    return lan::write_snapshot(reader, engine->epoch(), DeviceRole::Terminal,
                               [&](std::string_view piece) -> Result<> {
                                 if (text.empty()) add(open_order(), "soup");
                                 text += piece;
                                 return {};
                               });
  }));

  const auto snapshot = parsed(text);
  EXPECT_EQ(snapshot["seq"], seq_at_start);
  EXPECT_EQ(snapshot["tables"]["orders"].elements().size(), 1);
  EXPECT_EQ(snapshot["tables"]["order_items"].elements().size(), 0);
}

TEST_F(MasterCopies, ADatabaseThatCannotBeReadIsAnInternalError) {
  const auto till = pair("terminal");
  tamper("DROP TABLE voids; DROP TABLE catalog_cache");
  for (const auto* path : {"/v1/snapshot", "/v1/reference"}) {
    EXPECT_EQ(status_and_body(request("GET", path, till.device_token)),
              R"(500 {"error":{"code":"INTERNAL","message":"internal error"}})");
  }
}

TEST_F(MasterCopies, SecretsGoToTerminalsAndCostsToAllButKiosks) {
  set("fiscal.device", R"({"password":"fiscal-secret"})");
  set("payments.terminals", R"([{"id":"t1","settings":{"apiKey":"card-secret"}}])");
  set("catalog.local", R"({"items":[{"priceMinor":300,"costMinor":120}]})");
  must(db().run("INSERT INTO image_cache VALUES ('u', 'image/png', x'0102', 't', NULL, NULL)"));
  const auto reference_of = [&](const char* role) {
    return request("GET", "/v1/reference", pair(role).device_token).body;
  };
  const auto terminal = reference_of("terminal");
  const auto kitchen = reference_of("kds");
  const auto kiosk = reference_of("kiosk");

  for (const auto* secret : {"fiscal-secret", "card-secret", R"("pinHash":")", R"("lanTokenHash":")"}) {
    EXPECT_THAT(terminal, HasSubstr(secret));
    EXPECT_THAT(kitchen + kiosk, Not(HasSubstr(secret)));
  }
  EXPECT_THAT(kitchen, HasSubstr("costMinor"));
  EXPECT_THAT(kiosk, Not(HasSubstr("costMinor")));
  EXPECT_EQ(
      json::to_text(must(json::from_text<ReferenceData>(kiosk)).images),
      R"([{"url":"u","contentType":"image/png","base64":"AQI=","fetchedAt":"t","thumbBase64":null,"thumbContentType":null}])");
}

/// A sale to a named customer of goods whose cost is known, so that both show wherever they can.
class KioskRedaction : public MasterTest {
 protected:
  KioskRedaction() {
    for (const auto* module : {"inventory", "costing", "purchasing"})
      set(fmt::format("{}.enabled", module), "true");
    const auto unit =
        made(submit("inventory.track", R"({"brand":"house","catalogItemId":"soup"})"), "stockUnitId");
    submit("inventory.receive",
           fill(R"({"lines":[{"stockUnitId":"$","qtyMilli":9000,"unitCostMinor":987654}]})", unit));
    submit("costing.set_unit_cost", fill(R"({"stockUnitId":"$","unitCostMinor":987654})", unit));

    customer = add_customer("Secret Guest");
    const auto order = open_order();
    submit("order.assign_customer", fill(R"({"orderId":"$","customerId":"$"})", order, customer));
    add(order, "soup");
    const auto checks = split_into_checks(
        order, fill(R"([{"amountMinor":100,"customerId":"$"},{"amountMinor":200}])", customer));
    pay(order, 100, json::Object{{"checkId", checks[0]}});
    pay(order, 200, json::Object{{"checkId", checks[1]}});
  }

  std::string streamed_backlog(const PairResponse& device) {
    auto follower = follow_from(device, 0, 0);
    std::string frames;
    for (auto frame = follower.next(); frame["type"] != "heartbeat"; frame = follower.next())
      frames += frame.dump();
    return frames;
  }

  /// The answers to replaying the id of every command so far.
  std::string replayed(const PairResponse& device) {
    std::string answers;
    for (const auto& id : must(db().all<std::string>("SELECT DISTINCT command_id FROM order_events"))) {
      auto envelope = command("order.open");
      envelope.command_id = id;
      answers += post(device, "/v1/commands", json::to_text(envelope)).body;
    }
    return answers;
  }

  std::vector<std::string> everything_readable_by(const PairResponse& device) {
    return {fetch(device, "/v1/snapshot").dump(), fetch(device, "/v1/events?afterSeq=0&epoch=0").dump(),
            streamed_backlog(device), replayed(device)};
  }

  std::string customer;
};

TEST_F(KioskRedaction, NoRoadCarriesACustomerOrACost) {
  const auto terminal = everything_readable_by(pair("terminal"));
  const auto kiosk = everything_readable_by(pair("kiosk"));
  for (std::size_t road = 0; road < kiosk.size(); ++road) {
    for (const std::string& secret : {customer, std::string("Secret Guest"), std::string(":987654")}) {
      EXPECT_TRUE(terminal[road].contains(secret)) << road << " " << secret;
      EXPECT_FALSE(kiosk[road].contains(secret)) << road << " " << secret;
    }
  }
}

TEST_F(KioskRedaction, WhatIsLeftHasNoGapAndStillApplies) {
  const auto page = must(json::from_value<EventsPage>(fetch(pair("kiosk"), "/v1/events?afterSeq=0&epoch=0")));
  EXPECT_EQ(std::ssize(page.events), head_seq());
  std::map<std::string, int> looked_at;
  for (const auto& event : page.events) {
    SCOPED_TRACE(event.seq);
    const auto logged = rows("SELECT type, event_id, command_id FROM order_events WHERE seq = ?1", event.seq);
    if (event.type == "withheld") {
      ++looked_at[event.type];
      EXPECT_THAT(logged, testing::MatchesRegex("(customer|costing)\\..*"));
      EXPECT_THAT(logged, testing::EndsWith(fill("|$|$", event.event_id, event.command_id)));
      EXPECT_EQ(json::to_text(event),
                fill(R"({"epoch":0,"seq":$,"eventId":"$","commandId":"$","type":"withheld",)"
                     R"("v":1,"businessDate":"$","payload":{},"createdAt":"$"})",
                     event.seq, event.event_id, event.command_id, event.business_date, event.created_at));
    } else if (event.type == "order.customer_assigned") {
      ++looked_at[event.type];
      EXPECT_EQ(event.payload["customerId"], "");
      EXPECT_EQ(event.payload["displayName"], "");
    }
  }
  EXPECT_EQ(json::to_text(looked_at), R"({"order.customer_assigned":1,"withheld":2})");

  auto kiosk_db = must(engine::open_venue_database(folder / "kiosk.db"));
  for (const auto& event : page.events) must(projection::project_event(kiosk_db, event));
  constexpr std::string_view sale = "SELECT status, (SELECT on_hand_milli FROM stock_units) FROM orders";
  EXPECT_EQ(rows_of(kiosk_db, sale), rows(sale));
}

}  // namespace
}  // namespace tessaron::test
