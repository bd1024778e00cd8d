/*
 * Drives the app's event log commands, `event_log` for rows and `event_type_counts` for totals, by
 * name and with JSON arguments. The events come from setting up a master, writing venue settings
 * and submitting a command, so the expected rows and counts follow from the calls made before
 * them. The first test covers order, filters and argument checks; the second covers what a reader
 * sees of a customer's contact details, in the rows and through a search.
 */
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

using EventLogCommands = AppTest;

TEST_F(EventLogCommands, ReadTheLogAsTheScreenAsksForIt) {
  for (const auto* command : {"event_log", "event_type_counts"}) {
    EXPECT_EQ(failure(command, R"({"types":[]})"), "device not set up") << command;
  }
  invoke("setup_master");

  invoke("set_venue_config", R"({"entries":[["venue.name","Café Roma"]]})");
  invoke("set_venue_config", R"({"entries":[["venue.timezone","Europe/Rome"]]})");

  const auto everything = invoke("event_log", R"({"types":[]})");
  // Three events by now: one `device.started` and one `config.updated` for each of the two writes,
  // which are sent separately and so make two events.
  ASSERT_EQ(everything["rows"].elements().size(), 3);
  EXPECT_EQ(everything["truncated"], false);
  // The newest event comes first, so row 0 is the timezone write and row 2 the start. The payload
  // names the key that changed, not its new value.
  EXPECT_EQ(everything["rows"][0]["payload"], R"({"keys":["venue.timezone"]})");
  EXPECT_EQ(invoke("event_type_counts"),
            parsed(R"([{"eventType":"config.updated","count":2},{"eventType":"device.started","count":1}])"));
  const auto started = invoke("event_log", R"({"types":["device.started"]})")["rows"];
  ASSERT_EQ(started.elements().size(), 1);
  EXPECT_EQ(started[0], everything["rows"][2]);
  // The query is trimmed and matched without regard to case: " TIMEZONE " finds `venue.timezone`
  // in one payload, so `config.updated` drops from 2 to 1 and `device.started` falls out
  // altogether.
  EXPECT_EQ(invoke("event_type_counts", R"({"query":" TIMEZONE "})"),
            parsed(R"([{"eventType":"config.updated","count":1}])"));

  // A search of nothing but spaces is no search, and null dates are all time.
  EXPECT_EQ(invoke("event_log", R"({"from":null,"to":null,"types":[],"actorStaffId":null,"query":"   "})"),
            everything);
  EXPECT_EQ(invoke("event_type_counts", R"({"query":" \t "})"), invoke("event_type_counts"));

  // Filters that match nothing give a successful, empty answer, not a failure.
  EXPECT_EQ(answer("event_log", R"({"from":"2030-01-01","types":[]})"),
            R"({"status":"ok","data":{"rows":[],"truncated":false}})");
  EXPECT_EQ(answer("event_type_counts", R"({"query":"nothing like this"})"), R"({"status":"ok","data":[]})");
  EXPECT_EQ(answer("event_log", R"({"types":["order.opened"]})"),
            R"({"status":"ok","data":{"rows":[],"truncated":false}})");

  // Every type is asked for with an empty list, never by leaving the list out.
  for (const auto* arguments :
       {"{}", R"({"types":null})", R"({"types":"order.opened"})", R"({"types":[1]})"}) {
    EXPECT_THAT(failure("event_log", arguments), testing::StartsWith("invalid args `types`")) << arguments;
  }
  EXPECT_THAT(failure("event_type_counts", R"({"from":20300101})"),
              testing::StartsWith("invalid args `from`"));
}

TEST_F(EventLogCommands, ShowHowToReachACustomerOnlyToWhoMayReadTheCustomers) {
  invoke("setup_master");
  invoke("set_venue_config", R"({"entries":[["customers.enabled","true"]]})");
  invoke("staff_create", R"({"name":"Nino","role":"owner"})");
  const auto owner = invoke("get_staff")[0]["id"].string_or();
  invoke("staff_create",
         json::Value(json::Object{{"name", "Gio"}, {"role", "waiter"}, {"actorStaffId", owner}}).dump());
  std::string waiter;
  for (const auto& person : invoke("get_staff").elements()) {
    if (person["name"] == "Gio") waiter = person["id"].string_or();
  }
  const auto command = json::Value(json::Object{
      {"commandId", "c1"},
      {"type", "customer.create"},
      {"deviceId", "master"},
      {"staffId", owner},
      {"issuedAt", ""},
      {"payload", parsed(R"({"fields":{"kind":"individual","displayName":"Lela Beridze","phone":"555 0142",
          "email":"lela@example.com","idNumber":"01001012345","birthDate":"1990-05-06"}})")}});
  invoke("submit_command", json::Value(json::Object{{"command", command}}).dump());

  // Runs both commands with the same query and reader and returns their text, rows first, counts
  // second. Without a reader the `readerStaffId` key is left out, not sent as null.
  const auto read_by = [&](std::optional<std::string> reader, std::string_view query) {
    auto arguments = json::Object{{"types", json::Array{}}, {"query", query}};
    auto counts = json::Object{{"query", query}};
    if (reader) arguments["readerStaffId"] = counts["readerStaffId"] = *reader;
    return std::pair(invoke("event_log", json::Value(arguments).dump()).dump(),
                     invoke("event_type_counts", json::Value(counts).dump()).dump());
  };
  // The owner's view is the yardstick: `in_full` shows that the details are in the log at all, and
  // `counted` must be the same for the restricted readers, since hiding details does not hide the
  // event.
  const auto [in_full, counted] = read_by(owner, "");
  for (const auto* detail : {"555 0142", "lela@example.com", "01001012345", "1990-05-06"}) {
    SCOPED_TRACE(detail);
    EXPECT_THAT(in_full, testing::HasSubstr(detail));
    EXPECT_THAT(read_by(owner, detail).second, testing::HasSubstr("customer.created"));
    // A waiter and a reader who is not named are held to the same limits.
    for (const auto& reader : {std::optional(waiter), std::optional<std::string>()}) {
      const auto [rows, types] = read_by(reader, "");
      EXPECT_THAT(rows, testing::Not(testing::HasSubstr(detail)));
      EXPECT_EQ(types, counted);
      // Nor does a search find the customer by what it does not show.
      const auto nothing = std::pair<std::string, std::string>(R"({"rows":[],"truncated":false})", "[]");
      EXPECT_EQ(read_by(reader, detail), nothing);
    }
  }
  // The name is what the log shows of whom an event was about.
  EXPECT_THAT(read_by(waiter, "beridze").first, testing::HasSubstr("Lela Beridze"));
}

}  // namespace
}  // namespace tessaron::test
