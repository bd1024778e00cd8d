#include "lan/master/presence.h"

#include "lan/master/master_test.h"

namespace tessaron::test {
namespace {

using MasterPresence = MasterTest;

TEST_F(MasterPresence, ASwitchThatCannotBeReadKeepsTheLanUpOnItsOwnPort) {
  const auto port = server->port();
  server.reset();
  set("lan.port", std::to_string(port));
  set("lan.advertise", "false");
  tamper("INSERT OR REPLACE INTO venue_config (key, value) VALUES ('lan.enabled', x'01')");

  lan::LanPresence presence(hub, folder.path(), [] { return false; });
  presence.start();
  EXPECT_EQ(parsed(request("GET", "/v1/identity").body)["masterDeviceId"], engine->master_device_id());
}

}  // namespace
}  // namespace tessaron::test
