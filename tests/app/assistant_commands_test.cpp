/*
 * Switches the assistant's door on and off through the application's commands, then knocks on it
 * with a real HTTP request. The fixture starts a server to take a port, sets up a master and
 * stores that port in the venue settings. A test that needs the port free resets `squatter` before
 * switching the door on; one that keeps it gets the failure to listen.
 */
#include "app/device_profile.h"
#include "config/venue_settings.h"
#include "engine/admin/settings.h"
#include "engine/core/engine.h"
#include "net/http_client.h"
#include "net/server.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using test::must;
using testing::StartsWith;

class AssistantCommands : public test::AppTest {
 protected:
  // Member initialisers run before this body, so `port` is already known when it is written to the
  // settings. Ana is added as an owner because the commands check what their actor may do.
  AssistantCommands() {
    invoke("setup_master");
    must(with_engine([&](engine::Engine& engine) -> Result<> {
      TRY(engine.write_unlogged([&](db::Connection& db) {
        return db.run("INSERT INTO staff (id, name, role) VALUES ('ana', 'Ana', 'owner')");
      }));
      TRY(engine::write_venue_config_as_system(engine, {config::entry(settings::agent_port, port)}));
      return {};
    }));
  }

  static std::string switched(bool enabled, std::string_view actor = "ana") {
    return json::Value(json::Object{{"enabled", enabled}, {"actorStaffId", actor}}).dump();
  }

  /// Whether the door answers at all; without a token it may only refuse.
  bool door_answers() const {
    net::HttpClient client;
    const auto answer =
        client.send({.method = "POST", .url = fmt::format("http://127.0.0.1:{}/v1/mcp", port)});
    // A 401 proves that something listens and asks for a token. A failed connection holds no
    // answer and so counts as false.
    return answer && answer->status == 401;
  }

  /// Holds the door's port until a test lets go of it.
  std::unique_ptr<net::Server> squatter =
      must(net::Server::start({}, [](const net::Request&) { return net::Response{}; }));
  // Declared after `squatter`, which it reads while being initialised. It is a copy, so it stays
  // usable once the squatter is gone.
  const int port = squatter->port();
};

TEST_F(AssistantCommands, TheSwitchOpensTheDoorWithoutTheVenueNetworkAndShutsItAgain) {
  squatter.reset();
  EXPECT_EQ(
      answer("agent_status"),
      R"({"status":"ok","data":{"enabled":false,"listeningOn":null,"error":null,"endpointPath":"/v1/mcp",)"
      R"("protocolVersion":"2025-06-18"}})");

  const auto opened = invoke("set_agent_enabled", switched(true));
  EXPECT_EQ(opened["enabled"], true);
  EXPECT_EQ(opened["listeningOn"], port);
  // The door has its own listener: the venue network's stays off throughout.
  EXPECT_EQ(invoke("lan_settings")["listeningOn"], nullptr);
  EXPECT_TRUE(door_answers());

  EXPECT_EQ(invoke("set_agent_enabled", switched(false))["listeningOn"], nullptr);
  EXPECT_FALSE(door_answers());
}

TEST_F(AssistantCommands, ATrainingVenueHasNoDoor) {
  squatter.reset();
  // No restart follows, so the command itself has to take account of the profile just saved.
  must(save_device_profile(data_directory, {.role = "master", .training = TrainingInfo{}}));
  const auto status = invoke("set_agent_enabled", switched(true));
  // The choice is kept although nothing listens.
  EXPECT_EQ(status["enabled"], true);
  EXPECT_EQ(status["listeningOn"], nullptr);
  EXPECT_FALSE(door_answers());
}

TEST_F(AssistantCommands, APortTakenIsToldInWordsAndTheSwitchNeedsDevicesWrite) {
  // The squatter still holds the port here, so the switch is stored but listening fails.
  const auto status = invoke("set_agent_enabled", switched(true));
  EXPECT_EQ(status["listeningOn"], nullptr);
  EXPECT_THAT(status["error"].string_or(), StartsWith(fmt::format("could not listen on port {}: ", port)));

  EXPECT_EQ(failure("set_agent_enabled", switched(false, "kds")),
            "FORBIDDEN: opening the assistant door needs someone who may devices.write");
  // The refused request to switch off changed nothing.
  EXPECT_EQ(invoke("agent_status")["enabled"], true);
}

TEST_F(AssistantCommands, AnAssistantsCodeIsMintedForSomeoneWhoHoldsSomething) {
  const auto minted = invoke("generate_agent_pairing_code", R"({"actorStaffId":"ana"})");
  EXPECT_EQ(minted["ttlSeconds"], 300);
  EXPECT_EQ(minted["code"].string_or().size(), 6u);
  // The minted code is passed back at once, well inside its 300 seconds.
  EXPECT_EQ(invoke("pairing_code_alive", json::Value(json::Object{{"code", minted["code"]}}).dump()), true);
  EXPECT_EQ(failure("generate_agent_pairing_code", R"({"actorStaffId":"kds"})"),
            "FORBIDDEN: connecting an assistant needs someone who may devices.write");
}

}  // namespace
}  // namespace tessaron::app
