/*
 * Runs the assistant's tools against an engine with orders, platform offers and staff, and fixes
 * the wording and shape of their answers. Calls go through a read connection together with the id
 * of the person the assistant acts for, and come back as JSON or as a sentence explaining the
 * refusal. The tests cover the catalogue of tools, the size limit on answers, argument checks, the
 * range cap while a register is open, and the withholding of customer details. One test compares
 * the whole database before and after to show that reading changes nothing.
 */
#include "assistant/catalogue.h"
#include "assistant/server.h"
#include "base/text.h"
#include "json/json.h"
#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// A venue of two brands with orders of its own, platform offers and a roster, read as an assistant reads it.
class AssistantTools : public ExternalOrderTest {
 protected:
  AssistantTools() {
    set("venue.name", "Corner Cafe");
    set("venue.currency", "GEL");
    set("venue.currencyDigits", "2");
    // A second brand, so that catalog has two rows to list when no brand is asked for.
    load_catalog("bakery", R"({"brands":[{"brand":"bakery","sections":[{"id":"bread","items":[]}]}]})");
    add_staff("leaver", "waiter");
    // The member is added first and then switched off by a direct update, which leaves an inactive
    // person on the roster.
    tamper("UPDATE staff SET active = 0 WHERE id = 'leaver'");
    // One paid order for the reports, then two platform offers of which one is accepted. The
    // platform figures below rest on this pair.
    paid_order = bill(1500);
    pay(paid_order, 1500);
    accept("w-1");
    receive("w-2");
  }

  // Failure has two levels here. must() deals with a failed read, while a refusal by the tool
  // stays inside the returned Tool, where the tests can look at its sentence.
  assistant::Tool<> call(std::string_view name, std::string_view arguments = "{}",
                         std::string staff = "manager") {
    const auto given = parsed(arguments);
    return must(engine->readers().read([&](db::Connection& db) -> Result<assistant::Tool<>> {
      return assistant::check_assistant_permission(db, clock, staff, name, given);
    }));
  }

  // For calls that have to succeed. The default argument is evaluated at the call, so a failure is
  // reported at the test's own line. abandon() must not return, because the outcome is
  // dereferenced right after it.
  json::Value answer(std::string_view name, std::string_view arguments = "{}", Here where = Here::current()) {
    auto outcome = call(name, arguments);
    if (!outcome) abandon(outcome.error(), where);
    return *std::move(outcome);
  }

  // An unexpected answer is marked "(answered)" instead of failing here. It then shows up in the
  // comparison, and tests that expect a call to pass can look for that prefix.
  std::string refused(std::string_view name, std::string_view arguments = "{}",
                      std::string staff = "manager") {
    const auto outcome = call(name, arguments, std::move(staff));
    return outcome ? "(answered) " + outcome->dump() : outcome.error();
  }

  /// Every row of every table, to show that a read left the file as it was.
  std::string everything() {
    std::string all;
    for (
        const auto& table : must(db().all<std::string>(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))) {
      // This table is read by named columns, so a change in a column that is not listed goes
      // unnoticed. The other tables are compared whole.
      const auto columns =
          table == "device_registry" ? "id, name, role, lan_token_hash, active, actor_staff_id" : "*";
      all += table + "\n" + rows(fmt::format("SELECT {} FROM \"{}\" ORDER BY 1", columns, table)) + "\n";
    }
    return all;
  }

  std::string paid_order;
};

TEST(AssistantCatalogue, HasTwentyOneToolsOfClosedSchemas) {
  const auto tools = assistant::assistant_tool_list();
  ASSERT_EQ(tools.size(), 21u);
  // A set drops duplicates, so its size of 21 below shows that no two tools share a name.
  std::set<std::string_view> names;
  for (const auto& tool : tools) {
    names.insert(tool.name);
    EXPECT_EQ(tool.input_schema["type"].string_or(), "object") << tool.name;
    EXPECT_EQ(tool.input_schema["additionalProperties"].dump(), "false") << tool.name;
    // venue_facts is the one tool that needs no permission.
    EXPECT_EQ(tool.permission.has_value(), tool.name != "venue_facts") << tool.name;
  }
  EXPECT_EQ(names.size(), 21u);
  // Checks the tool by its position. Inserting another one before the fifth place breaks this
  // check and the next, even if nothing else has changed.
  EXPECT_EQ(
      tools[4].input_schema.dump(),
      R"({"additionalProperties":false,"properties":{"from":{"description":"First business date to include, YYYY-MM-DD. Inclusive.","type":"string"},"to":{"description":"Last business date to include, YYYY-MM-DD. Inclusive.","type":"string"}},"required":["from","to"],"type":"object"})");
  EXPECT_THAT(std::string(tools[4].description), HasSubstr("isSale \u2192 sold"));
}

TEST(AssistantAnswers, AreWrittenTwoSpacesDeepWithSortedKeysAndRefusedPastTheirSize) {
  json::Value document;
  // Set in the order b, a, to show that the text is sorted by key and does not follow the order of
  // insertion.
  document.set("b", 1);
  document.set("a", json::Array{});
  const auto result = assistant::mcp_tool_call_result(document);
  EXPECT_EQ(result["content"][0]["text"].string_or(), "{\n  \"a\": [],\n  \"b\": 1\n}");
  EXPECT_EQ(result["structuredContent"], document);
  EXPECT_EQ(result["isError"].dump(), "false");

  // 9,216 strings of 1,024 characters make 9 MiB before quotes and commas, which is over the limit
  // of 8.
  json::Array huge(9 << 10, json::Value(std::string(1 << 10, 'x')));
  const auto refusal = assistant::mcp_tool_call_result(json::Object{{"rows", std::move(huge)}});
  // The refusal replaces the answer entirely: there is no structuredContent, and isError is true.
  EXPECT_EQ(
      refusal.dump(),
      R"({"content":[{"text":"This answer would be larger than 8 MiB, more than is sent at once. Ask for a narrower range or a lower limit.","type":"text"}],"isError":true})");
}

TEST_F(AssistantTools, RefuseInSentencesForTheAssistant) {
  // Names are matched with their capitals, a number in place of a date counts as missing, and from
  // is checked before to. Values are trimmed and then quoted as JSON: the to that begins with a
  // space and ends in a line break comes back as "x\"\ty", with its inner quote and tab escaped.
  // Fragments of SQL are treated as plain text and repeated in the sentence.
  const struct {
    std::string_view name;
    std::string_view arguments;
    std::string_view refusal;
  } cases[] = {
      {"Venue_facts", "{}", "There is no tool called Venue_facts."},
      {"report_days", R"({"to":"2026-03-10"})", "from is required."},
      {"report_days", R"({"from":5,"to":"2026-03-10"})", "from is required."},
      {"report_days", R"({"from":"2026-03-01"})", "to is required."},
      {"report_days", R"({"from":"2026/03/01","to":"2026-03-10"})",
       R"(from must be a business date shaped YYYY-MM-DD; got "2026/03/01".)"},
      {"report_items", R"({"from":"2026-03-01","to":" x\"\ty\n"})",
       R"(to must be a business date shaped YYYY-MM-DD; got "x\"\ty".)"},
      {"report_days", "[]", "from is required."},
      {"report_days", R"({"from":"2026-03-31","to":"2026-03-01"})",
       "from (2026-03-31) is after to (2026-03-01)."},
      {"day_summary", R"({"businessDate":"' OR 1=1 --"})",
       R"(businessDate must be a business date shaped YYYY-MM-DD; got "' OR 1=1 --".)"},
      {"order_get", "{}", "orderId is required."},
      {"order_get", R"({"orderId":" nope "})", "There is no order with the id nope."},
      {"catalog", R"({"brand":"\"'; DROP TABLE staff; --"})",
       R"(No catalog is cached for the brand "\"'; DROP TABLE staff; --".)"},
  };
  for (const auto& [name, arguments, refusal] : cases) {
    EXPECT_EQ(refused(name, arguments), refusal) << name << " " << arguments;
  }
  EXPECT_EQ(
      refused("report_days", R"({"from":"2026-03-01","to":"2026-03-10"})", "stranger"),
      "The person this assistant acts as may not reports.read, so report_days is not available to it. A venue "
      "manager can change that in Settings, People.");
  EXPECT_EQ(
      refused("catalog", "{}", "leaver"),
      "The person this assistant acts as may not catalog.write, so catalog is not available to it. A venue "
      "manager can change that in Settings, People.");
  // The same unknown person who was refused report_days does get the venue's facts.
  EXPECT_TRUE(call("venue_facts", "{}", "stranger").has_value());
}

TEST_F(AssistantTools, CapARangeWhileARegisterIsOpen) {
  const auto days = [&](std::string_view from, std::string_view to) {
    return refused("report_days", fill(R"({"from":"$","to":"$"})", from, to));
  };
  // Builds the expected sentence from the days asked for and the cap in force, so each check below
  // states both numbers.
  const auto capped = [](int covered, int cap) {
    return fmt::format(
        "That range covers {} days and a register session is open. While the venue is trading, a read here is "
        "capped at {} days so it does not compete with the till. Ask for a narrower range, or ask again after the "
        "close.",
        covered, cap);
  };
  // Both ends count: January to March 2025 has 90 days, so 2 April makes 92 and is still allowed,
  // while 3 April makes 93.
  EXPECT_THAT(days("2025-01-01", "2025-04-02"), testing::StartsWith("(answered)"));
  EXPECT_EQ(days("2025-01-01", "2025-04-03"), capped(93, 92));
  // A date on no calendar cannot be measured, so it may not pass the cap unmeasured.
  EXPECT_EQ(days("2025-02-30", "2025-12-31"),
            R"(from must be a business date shaped YYYY-MM-DD; got "2025-02-30".)");
  EXPECT_EQ(days("2025-01-01", "9999-99-99"),
            R"(to must be a business date shaped YYYY-MM-DD; got "9999-99-99".)");
  EXPECT_EQ(refused("orders_search", R"({"from":"2020-01-01","to":"2026-03-10"})"), capped(2261, 92));
  // Without a to there is no length to measure, so the cap does not apply.
  EXPECT_THAT(refused("orders_search", R"({"from":"2020-01-01"})"), testing::StartsWith("(answered)"));
  // event_log accepts a range that runs backwards, whereas report_days refuses one.
  EXPECT_THAT(refused("event_log", R"({"from":"2026-03-10","to":"2020-01-01"})"),
              testing::StartsWith("(answered)"));

  // Zero, a negative number and a word are no usable cap, and each falls back to 92 days.
  for (const auto* unusable : {"0", "-3", "lots"}) {
    set("agent.maxRangeDaysInService", unusable);
    EXPECT_EQ(days("2025-01-01", "2025-04-03"), capped(93, 92)) << unusable;
  }
  set("agent.maxRangeDaysInService", " 30 ");
  // The setting is trimmed before it is read, so " 30 " gives a cap of 30: 1 to 30 January passes
  // and the 31st is one day too many.
  EXPECT_THAT(days("2025-01-01", "2025-01-30"), testing::StartsWith("(answered)"));
  EXPECT_EQ(days("2025-01-01", "2025-01-31"), capped(31, 30));

  // Closing the sessions lifts the cap. The dates then need no measuring, and even days that exist
  // on no calendar pass if they have the right shape.
  tamper("UPDATE register_sessions SET closed_at = '2026-03-10T13:00:00Z'");
  EXPECT_THAT(days("2025-01-01", "2025-04-03"), testing::StartsWith("(answered)"));
  EXPECT_THAT(days("2025-02-30", "9999-99-99"), testing::StartsWith("(answered)"));
}

TEST_F(AssistantTools, ClampTheirLimitsAndReadTheirArgumentsLeniently) {
  // Whole numbers are brought into the range 1 to 500, so 0 becomes 1 and 10000 becomes 500. A
  // fraction or a string is not taken as a number and gives the default of 100.
  for (const auto& [given, limit] : std::vector<std::pair<std::string, i64>>{
           {"0", 1}, {"-5", 1}, {"7", 7}, {"10000", 500}, {"50.5", 100}, {R"("50")", 100}, {"1e2", 100}}) {
    EXPECT_EQ(answer("orders_search", fill(R"({"limit":$})", given))["scope"]["limit"].integer(), limit)
        << given;
  }
  // event_log has a higher ceiling of its own.
  EXPECT_EQ(answer("event_log", R"({"limit":99999})")["scope"]["limit"].integer(), 1000);
  // The string "true" is not the boolean, so the filter stays off instead of the call being
  // refused.
  EXPECT_EQ(answer("orders_list", R"({"openOnly":"true"})")["scope"]["openOnly"].dump(), "false");
  // A blank date counts as none given, and the current business date is used.
  EXPECT_EQ(answer("report_hours", R"({"businessDate":"   "})")["scope"]["businessDate"].string_or(),
            "2026-03-10");
  // The number is dropped from the list, while " item.added" keeps its leading space: types are
  // not trimmed the way dates are.
  EXPECT_EQ(answer("event_log", R"({"types":["order.opened",5," item.added"]})")["scope"]["types"].dump(),
            R"(["order.opened"," item.added"])");
}

TEST_F(AssistantTools, AnswerWithTheirScopeTheirMoneyAndTheirRows) {
  const auto facts = answer("venue_facts");
  EXPECT_EQ(facts["rows"]["venueName"].string_or(), "Corner Cafe");
  EXPECT_EQ(facts["rows"]["currency"].string_or(), "GEL");
  EXPECT_EQ(facts["rows"]["minorUnitDigits"].integer(), 2);
  EXPECT_EQ(facts["rows"]["calendarDateToday"].string_or(), "2026-03-10");
  // The facts contain no amounts, so the note about money is left out.
  EXPECT_EQ(facts.find("money"), nullptr);

  // The spaces around from are gone in the sentence that describes the scope.
  const auto days = answer("report_days", R"({"from":" 2026-03-01 ","to":"2026-03-31"})");
  EXPECT_EQ(
      days["money"].dump(),
      R"({"currency":"GEL","minorUnitDigits":2,"says":"Every amount below is a whole number of minor units in this currency."})");
  EXPECT_EQ(days["scope"]["says"].string_or(),
            "1 business dates that traded, between business dates 2026-03-01 and 2026-03-31 inclusive.");
  EXPECT_EQ(days["rows"].elements().size(), 1u);

  // With no rows there are no amounts to explain, so the note on money is missing here too.
  const auto empty = answer("report_days", R"({"from":"2025-03-01","to":"2025-03-31"})");
  EXPECT_EQ(empty.find("money"), nullptr);
  EXPECT_EQ(empty["rows"].dump(), "[]");

  const auto hours = answer("platform_hours", R"({"from":"2026-03-10","to":"2026-03-10"})");
  ASSERT_EQ(hours["rows"].elements().size(), 1u) << hours.dump();
  const auto& slot = hours["rows"][0];
  EXPECT_EQ(slot["platform"].string_or(), "bikes");
  // Both offers count here, but just the accepted one is a sale.
  EXPECT_EQ(slot["offers"].integer(), 2);
  EXPECT_EQ(slot["sales"].integer(), 1);
  EXPECT_EQ(slot["basketMinor"].integer(), 2600);
  EXPECT_EQ(
      hours["scope"]["says"].string_or(),
      "1 platform \u00d7 listing \u00d7 date \u00d7 hour rows with offers, between business dates 2026-03-10 and "
      "2026-03-10 inclusive.");

  const auto endings = answer("platform_endings", R"({"from":"2026-03-10","to":"2026-03-10"})");
  EXPECT_EQ(endings["rows"].elements().size(), 2u);
  // There are rows this time but still no note on money, so having rows is not enough to bring it.
  EXPECT_EQ(endings.find("money"), nullptr);

  // Without a brand there is one row for each cached brand. With one, rows holds that brand's
  // document, and a blank brand counts as none.
  EXPECT_EQ(answer("catalog")["rows"].elements().size(), 2u);
  EXPECT_EQ(answer("catalog", R"({"brand":"bakery"})")["rows"]["brands"][0]["brand"].string_or(), "bakery");
  EXPECT_EQ(answer("catalog", R"({"brand":"  "})")["scope"]["rowCount"].integer(), 2);

  // The fourth person is the one switched off in the constructor, who still counts as part of the
  // roster.
  EXPECT_EQ(answer("staff_list")["scope"]["says"].string_or(), "4 people on the roster, 3 of them active.");
  EXPECT_EQ(answer("order_get", fill(R"({"orderId":"$"})", paid_order))["scope"]["businessDate"].string_or(),
            "2026-03-10");
  // Compares just the end of the sentence, which leaves the number of events free to change with
  // the fixture.
  EXPECT_THAT(answer("order_events", fill(R"({"orderId":"$"})", paid_order))["scope"]["says"].string_or(),
              testing::EndsWith(fill(" events on order $, oldest first.", paid_order)));
  // Not a hex digit: the search also looks through the orders' ids, which would hold "a10" now and then.
  EXPECT_EQ(answer("orders_search", R"({"query":"Q10","from":"2026-03-01"})")["scope"]["says"].string_or(),
            "0 orders from business date 2026-03-01 on, matching \"Q10\".");
  // More events match than the limit of 1 lets through, so the scope must say that the list is
  // incomplete.
  EXPECT_EQ(
      answer("event_log", R"({"types":["order.opened","item.added"],"limit":1})")["scope"]["says"]
          .string_or(),
      "1 events over the whole log, of types order.opened, item.added. The limit cut this short \u2014 these are "
      "not all of them.");
  // What has not been configured is answered as null under its key, so the assistant can see that
  // it is unknown.
  EXPECT_EQ(answer("platform_terms_and_campaigns")["rows"].dump(),
            R"({"commissionTerms":null,"declaredCampaigns":null,"venueVatRateBp":null})");
}

TEST_F(AssistantTools, WriteNothingWhateverTheyAreGiven) {
  const auto before = everything();
  // Empty input, plausible values, SQL fragments, wrong types with numbers beyond an integer's
  // range, and an array where an object belongs.
  const std::string_view arguments[] = {
      "{}",
      R"({"from":"2026-03-01","to":"2026-03-31","businessDate":"2026-03-10","orderId":"x","brand":"house"})",
      R"({"from":"'; DELETE FROM orders; --","query":"%' OR 1=1 --","types":["x') OR 1=1 --"],"limit":1e308})",
      R"({"from":7,"to":[],"businessDate":{},"openOnly":"yes","orderId":null,"brand":"\"\"\"","limit":-99999999999999999999})",
      "[1,2,3]",
  };
  for (const auto& tool : assistant::assistant_tool_list()) {
    // Each tool is tried with each set. Whether it answers or refuses is ignored, as the
    // comparison of all tables afterwards is what counts.
    for (const auto given : arguments) (void)call(tool.name, given);
  }
  EXPECT_EQ(everything(), before);

  // The read connection itself refuses to write, so even a tool that attempted a change would be
  // stopped by the database.
  const auto written =
      engine->readers().read([](db::Connection& db) -> Result<> { return db.run("DELETE FROM staff"); });
  EXPECT_FALSE(written.has_value());
  EXPECT_EQ(everything(), before);
}

TEST_F(AssistantTools, WhoMayNotReadTheCustomersLearnsNoWayToReachThem) {
  set("permissions", R"({"default":"full","roles":{"analyst":{"grants":["reports.read","sales.read"]}}})");
  // The analyst may read reports and sales but holds no permission for customers, which is the
  // difference from the manager in the checks below.
  add_staff("ana", "analyst");
  const auto customer = add_customer("Lela Beridze");
  submit("customer.update", fill(R"({"customerId":"$","fields":{"kind":"company","displayName":"Lela Beridze",
      "phone":"555 0142","email":"lela@example.com","idNumber":"01001012345","birthDate":"1990-05-06"}})",
                                 customer));
  // Once the customer is assigned, the order's own events carry the details as well. They must
  // therefore be withheld in order_events too, not just in event_log.
  const auto order = open_order();
  submit("order.assign_customer", fill(R"({"orderId":"$","customerId":"$"})", order, customer));

  // Returns a refusal as text too. A check that a detail is absent would also pass on a refusal,
  // so the checks for the customer's name at the end are needed to show that the analyst does get
  // answers.
  const auto read_by = [&](std::string staff, std::string_view tool, std::string arguments) {
    auto answered = call(tool, arguments, std::move(staff));
    return answered ? answered->dump() : answered.error();
  };
  const auto events_of_order = fill(R"({"orderId":"$"})", order);
  for (const auto* detail : {"555 0142", "lela@example.com", "01001012345", "1990-05-06"}) {
    SCOPED_TRACE(detail);
    const auto search = fill(R"({"query":"$"})", detail);
    EXPECT_THAT(read_by("manager", "event_log", "{}"), HasSubstr(detail));
    EXPECT_THAT(read_by("ana", "event_log", "{}"), Not(HasSubstr(detail)));
    EXPECT_THAT(read_by("manager", "event_log", search), Not(HasSubstr(R"("rowCount":0)")));
    // Hiding the text is not enough. If the search still matched hidden details, the row count
    // would confirm a guessed phone number or birth date, so for the analyst it must find nothing.
    EXPECT_THAT(read_by("ana", "event_log", search), HasSubstr(R"("rowCount":0)"));
  }
  EXPECT_THAT(read_by("manager", "order_events", events_of_order), HasSubstr("01001012345"));
  EXPECT_THAT(read_by("ana", "order_events", events_of_order), Not(HasSubstr("01001012345")));
  // Who the events were about still shows.
  EXPECT_THAT(read_by("ana", "event_log", R"({"types":["customer.updated"]})"), HasSubstr("Lela Beridze"));
  EXPECT_THAT(read_by("ana", "order_events", events_of_order), HasSubstr("Lela Beridze"));
}

}  // namespace
}  // namespace tessaron::test
