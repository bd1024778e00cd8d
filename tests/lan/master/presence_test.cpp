/*
 * Starts the LAN presence on settings where the on/off switch holds an unreadable value, and
 * checks that the server still comes up and that one warning names the setting and the fallback.
 */
#include "lan/master/presence.h"

#include "lan/master/master_test.h"

namespace tessaron::test {
namespace {

using MasterPresence = MasterTest;

TEST_F(MasterPresence, ASwitchThatCannotBeReadKeepsTheLanUpOnItsOwnPort) {
  const auto port = server->port();
  // The fixture's server has to let go of the port first, since the presence is to bind the same
  // one and the client still addresses it.
  server.reset();
  set("lan.port", std::to_string(port));
  set("lan.advertise", "false");
  // A blob stands where text is expected, which makes the read fail.
  tamper("INSERT OR REPLACE INTO venue_config (key, value) VALUES ('lan.enabled', x'01')");

  lan::LanPresence presence(hub, folder.path(), [] { return false; });
  presence.start();
  EXPECT_EQ(parsed(request("GET", "/v1/identity").body)["masterDeviceId"], engine->master_device_id());
}

TEST_F(MasterPresence, SaysWhichSwitchItCouldNotReadAndWhy) {
  std::mutex mutex;
  std::vector<std::string> warned;
  const log::Listener listener([&](log::Level level, std::string_view line) {
    const std::lock_guard lock(mutex);
    if (level == log::Level::Warn && line.starts_with("could not read")) warned.emplace_back(line);
  });
  const auto port = server->port();
  server.reset();
  set("lan.port", std::to_string(port));
  set("lan.advertise", "false");
  tamper("INSERT OR REPLACE INTO venue_config (key, value) VALUES ('lan.enabled', x'01')");

  lan::LanPresence(hub, folder.path(), [] { return false; }).start();
  const std::lock_guard lock(mutex);
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_THAT(warned[0], testing::StartsWith("could not read lan.enabled ("));
  EXPECT_THAT(warned[0], testing::EndsWith("); using true"));
}

}  // namespace
}  // namespace tessaron::test
