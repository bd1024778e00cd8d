/*
 * Drives the venue network switch through the app's commands and checks the result from outside,
 * with an HTTPS client that pins the fingerprint the settings report. The fixture sets up a
 * master, writes an owner into the staff table and occupies a port with a second server. A test
 * that needs the port resets the squatter first; one that leaves it in place gets the listening
 * error instead. The last test covers display focus and scroll, which have to work while the
 * network is off.
 */
#include "app/device_profile.h"
#include "app/display_events.h"
#include "engine/core/engine.h"
#include "net/http_client.h"
#include "net/server.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using test::must;
using testing::StartsWith;

class Network : public test::AppTest {
 protected:
  Network() {
    invoke("setup_master");
    must(with_engine([](engine::Engine& engine) {
      return engine.write_unlogged([&](db::Connection& db) {
        return db.run("INSERT INTO staff (id, name, role) VALUES ('ana', 'Ana', 'owner')");
      });
    }));
  }

  /// Never with the announcement, which would leave this machine.
  static std::string settings(bool enabled, int port, std::string_view actor = "ana") {
    return json::Value(
               json::Object{
                   {"enabled", enabled}, {"advertise", false}, {"port", port}, {"actorStaffId", actor}})
        .dump();
  }

  // True only if the whole request succeeds, so a closed port and a certificate other than the
  // pinned one both give false.
  bool answers(const json::Value& fingerprint) const {
    net::HttpClient client(net::Trust::pinned(fingerprint.string_or()));
    return client.send({.url = fmt::format("https://127.0.0.1:{}/v1/identity", port)}).has_value();
  }

  /// Holds the port until a test lets go of it.
  std::unique_ptr<net::Server> squatter =
      must(net::Server::start({.address = "0.0.0.0"}, [](const net::Request&) { return net::Response{}; }));
  // Read from the squatter, so it has to be declared after it. The number stays usable once the
  // squatter is gone.
  const int port = squatter->port();
};

TEST_F(Network, TheSwitchOpensAndClosesThePortAndOutlivesARestart) {
  squatter.reset();
  // The match stops at the opening quote of certSha256, whose value the test does not know
  // beforehand.
  EXPECT_THAT(
      answer("lan_settings"),
      StartsWith(R"({"status":"ok","data":{"enabled":false,"answered":false,"advertise":true,"port":7355,)"
                 R"("listeningOn":null,"advertising":false,"error":null,"certSha256":")"));
  EXPECT_EQ(fs::status(data_directory / "lan-key.pem").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  const auto status = invoke("set_lan_settings", settings(true, port));
  EXPECT_EQ(status["listeningOn"], port);
  must(start());
  // The fingerprint was reported before the restart, so this also requires the certificate to be
  // the same one afterwards.
  EXPECT_TRUE(answers(status["certSha256"]));

  EXPECT_EQ(invoke("set_lan_settings", settings(false, port))["listeningOn"], nullptr);
  EXPECT_FALSE(answers(status["certSha256"]));
}

TEST_F(Network, WhatKeepsTheServerDownIsToldInWords) {
  // Each call submits the settings again, so each step below sees the cause that holds at that
  // moment.
  const auto error = [&] { return invoke("set_lan_settings", settings(true, port))["error"]; };
  EXPECT_THAT(error().string_or(), StartsWith(fmt::format("could not listen on port {}: ", port)));

  squatter.reset();
  must(write_file_atomically(data_directory / "lan-cert.pem", "nonsense"));
  EXPECT_EQ(error(), "could not create the network certificate: lan-cert.pem holds no certificate");

  // With the key gone the same call succeeds, although the test leaves the nonsense in
  // lan-cert.pem.
  fs::remove(data_directory / "lan-key.pem");
  EXPECT_EQ(error(), nullptr);
}

TEST_F(Network, ThePermissionComesBeforeThePort) {
  // Both the actor and port 80 are unacceptable here; getting FORBIDDEN shows which is looked at
  // first.
  EXPECT_EQ(failure("set_lan_settings", settings(true, 80, "kds")),
            "FORBIDDEN: changing the venue network needs someone who may devices.write");
  EXPECT_EQ(failure("set_lan_settings", settings(true, 1023)),
            "INVARIANT: the venue network port must be 1024 or above");
  EXPECT_EQ(invoke("lan_settings")["answered"], false);
}

TEST_F(Network, ATrainingVenueStaysOffIt) {
  // Frees the port, so that a null listeningOn cannot be blamed on a port in use.
  squatter.reset();
  must(save_device_profile(data_directory, {.role = "master", .training = TrainingInfo{}}));
  EXPECT_EQ(invoke("set_lan_settings", settings(true, port))["listeningOn"], nullptr);
}

TEST_F(Network, TheMastersOwnDisplaysFollowItWithoutIt) {
  const auto own_id = invoke("get_display_source_id");
  const auto focus = invoke("set_display_focus", R"({"orderId":"o1"})");
  const auto scroll = invoke("set_display_scroll", R"({"top":0.5})");
  invoke("report_display_showing", R"({"orderId":"o1","viewportW":800,"viewportH":600})");

  EXPECT_THAT(shell.emitted(display_focus_event_name), testing::ElementsAre(focus));
  EXPECT_THAT(shell.emitted(display_scroll_event_name), testing::ElementsAre(scroll));
  // dump() keeps the quotes of the id, which is why the placeholder has none.
  EXPECT_EQ(invoke("get_display_focus", fmt::format(R"({{"deviceId":{}}})", own_id.dump())), "o1");
  EXPECT_EQ(invoke("list_display_showing")[0]["deviceId"], own_id);
}

}  // namespace
}  // namespace tessaron::app
