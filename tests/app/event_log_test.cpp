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
  ASSERT_EQ(everything["rows"].elements().size(), 3);
  EXPECT_EQ(everything["truncated"], false);
  EXPECT_EQ(everything["rows"][0]["payload"], R"({"keys":["venue.timezone"]})");
  EXPECT_EQ(invoke("event_type_counts"),
            parsed(R"([{"eventType":"config.updated","count":2},{"eventType":"device.started","count":1}])"));
  const auto started = invoke("event_log", R"({"types":["device.started"]})")["rows"];
  ASSERT_EQ(started.elements().size(), 1);
  EXPECT_EQ(started[0], everything["rows"][2]);
  EXPECT_EQ(invoke("event_type_counts", R"({"query":" TIMEZONE "})"),
            parsed(R"([{"eventType":"config.updated","count":1}])"));

  // A search of nothing but spaces is no search, and null dates are all time.
  EXPECT_EQ(invoke("event_log", R"({"from":null,"to":null,"types":[],"actorStaffId":null,"query":"   "})"),
            everything);
  EXPECT_EQ(invoke("event_type_counts", R"({"query":" \t "})"), invoke("event_type_counts"));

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

}  // namespace
}  // namespace tessaron::test
