// The master asking its devices to update, from the command to the frame on a device's stream.

#include "base/version.h"
#include "engine/core/engine.h"
#include "model/pairing.h"
#include "model/stream.h"
#include "net/http_client.h"
#include "net/server.h"
#include "net/websocket.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using namespace std::chrono_literals;
using test::must;

// Runs a master with its LAN server on, pairs devices with it over HTTPS and follows their
// streams, so that a command is judged by the frames that reach each device. Ana is an owner and
// may ask for updates; Bo, a waiter, may not.
class DeviceUpdate : public test::AppTest {
 protected:
  DeviceUpdate() {
    invoke("setup_master");
    must(with_engine([](engine::Engine& engine) {
      return engine.write_unlogged([&](db::Connection& db) {
        return db.run(
            "INSERT INTO staff (id, name, role) VALUES ('ana', 'Ana', 'owner'), ('bo', 'Bo', 'waiter')");
      });
    }));
    // The probe server is gone once the lambda returns, which frees its port for the LAN server.
    const auto free_port = [] {
      const auto probe = must(net::Server::start({}, [](const net::Request&) { return net::Response{}; }));
      return probe->port();
    }();
    const auto status = invoke("set_lan_settings", json::Value(json::Object{{"enabled", true},
                                                                            {"advertise", false},
                                                                            {"port", free_port},
                                                                            {"actorStaffId", "ana"}})
                                                       .dump());
    // The port is read back from the answer, and is 0 if the server reported none.
    port = static_cast<int>(status["listeningOn"].integer().value_or(0));
    // Pins the certificate that the master reports for itself, so this must be set before a device
    // pairs or follows.
    trust = net::Trust::pinned(status["certSha256"].string_or());
  }

  // Gets a code from the master by command, then presents it over HTTPS as a device would. The
  // role serves as the device's name too, and the answer carries the id and token that follow()
  // needs.
  PairResponse pair(const std::string& role) {
    const auto code = invoke("generate_pairing_code", R"({"actorStaffId":"ana"})")["code"].string_or();
    const PairRequest asked{.code = code, .device_name = role, .role = role, .app_version = "0.1.0"};
    const auto response = must(net::HttpClient(trust).send({.method = "POST",
                                                            .url = url("https", "/v1/pair"),
                                                            .headers = {{"content-type", "application/json"}},
                                                            .body = json::to_text(asked)}));
    return must(json::from_text<PairResponse>(response.body));
  }

  /// A device's stream, read up to its first heartbeat.
  std::unique_ptr<net::WebSocket> follow(const PairResponse& device) {
    auto socket = must(net::WebSocket::connect(
        url("wss", "/v1/stream"), {{"authorization", "Bearer " + device.device_token}}, trust, 10s));
    const ClientHello hello{.type = "hello", .device_id = device.device_id, .last_epoch = -1};
    must(socket->send(json::to_text(hello)));
    // Drops the frames that open the stream, so that a test meets just what comes after. It also
    // shows that the master is serving this device before an update is asked for.
    while (next_frame(*socket)["type"] != "heartbeat") {
    }
    return socket;
  }

  /// The next frame that is not a heartbeat or an event; null when none comes within a second.
  static json::Value next_signal(net::WebSocket& socket) {
    // The second starts anew after each skipped frame, so a busy stream can hold this longer than
    // one second.
    for (auto frame = next_frame(socket, 1s); !frame.is_null(); frame = next_frame(socket, 1s)) {
      if (frame["type"] != "heartbeat" && frame["type"] != "event") return frame;
    }
    return nullptr;
  }

  // A wait that ends without a message gives a null value, which next_signal() takes as the end.
  static json::Value next_frame(net::WebSocket& socket, net::Duration patience = 10s) {
    const auto message = must(socket.receive(patience));
    return message ? test::parsed(message->data) : json::Value();
  }

  std::string url(std::string_view scheme, std::string_view path) const {
    return fmt::format("{}://127.0.0.1:{}{}", scheme, port, path);
  }

  int port = 0;
  // Stands until the constructor puts the pinned certificate in its place.
  net::Trust trust = net::Trust::system_roots();
};

TEST_F(DeviceUpdate, TheMastersVersionReachesEveryConnectedDeviceOrTheOneNamed) {
  const auto till = pair("terminal");
  const auto kitchen = pair("kds");
  auto of_till = follow(till);
  auto of_kitchen = follow(kitchen);
  // The whole frame is compared as text, so the order of its keys counts. The version is the
  // master's own, not the 0.1.0 that the devices paired with.
  const auto frame = [](const PairResponse& device) {
    return fmt::format(R"({{"deviceId":"{}","type":"update_requested","version":"{}"}})", device.device_id,
                       app_version());
  };

  // With no deviceId the request goes to both devices, each frame bearing the id of the device it
  // is sent to.
  EXPECT_EQ(answer("request_device_update", R"({"actorStaffId":"ana"})"), R"({"status":"ok","data":null})");
  EXPECT_EQ(next_signal(*of_till).dump(), frame(till));
  EXPECT_EQ(next_signal(*of_kitchen).dump(), frame(kitchen));

  // A named device alone is asked. An id that no connected device has sends nothing to the others,
  // so the kitchen gets one frame, not two, and the till none.
  invoke("request_device_update",
         fmt::format(R"({{"deviceId":"{}","actorStaffId":"ana"}})", kitchen.device_id));
  invoke("request_device_update", R"({"deviceId":"switched-off","actorStaffId":"ana"})");
  EXPECT_EQ(next_signal(*of_kitchen).dump(), frame(kitchen));
  EXPECT_EQ(next_signal(*of_till), nullptr);
  EXPECT_EQ(next_signal(*of_kitchen), nullptr);
  EXPECT_TRUE(shell.emitted("tessaron://update-requested").empty())
      << "the master's own windows are not asked";
}

TEST_F(DeviceUpdate, OnlySomeoneWhoMayChangeTheDevicesAsksAndOnlyOnTheMaster) {
  EXPECT_EQ(failure("request_device_update", R"({"actorStaffId":"bo"})"),
            "FORBIDDEN: updating devices needs someone who may devices.write");

  // Started again as a paired device, it refuses with the same text, here for an actor that is not
  // among the staff added above.
  start_as_paired();
  EXPECT_EQ(failure("request_device_update", R"({"actorStaffId":"kds"})"),
            "FORBIDDEN: updating devices needs someone who may devices.write");
}

}  // namespace
}  // namespace tessaron::app
