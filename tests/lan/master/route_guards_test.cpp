// Every route of both listeners, taken from the tables that their routers match, tried by whoever has no
// business there: nobody, a revoked device, a device without a role, and a device of the other kind.

#include "base/text.h"
#include "engine/admin/devices.h"
#include "lan/master/master_test.h"
#include "lan/master/route.h"

namespace tessaron::test {
namespace {

constexpr std::string_view device_roles[] = {"terminal", "kds", "display", "kiosk"};

/// The routes that answer without a device's token, and what guards each instead. A new one fails every
/// test here until it is looked at and named.
const std::map<std::string, std::string, std::less<>> public_routes = {
    {"GET /v1/identity", "nothing: it answers the certificate's fingerprint and the master's id"},
    {"POST /v1/pair", "a live pairing code"},
    {"GET /v1/camera-stream/{}/ws", "a ticket, spent once, for its own camera"},
};

std::string name_of(const lan::Route& route) {
  return fmt::format("{} {}", route.method, route.path);
}

// Every {} takes the same parameter, so /a/{}/b/{} becomes /a/x/b/x, a path the router can match.
std::string path_of(const lan::Route& route, std::string_view parameter = "x") {
  return replace_all(route.path, "{}", parameter);
}

// Status, a space, then the exact error body, the form status_and_body gives, so the two compare
// as plain strings.
std::string refused(int status, std::string_view code, std::string_view message) {
  return fill(R"($ {"error":{"code":"$","message":"$"}})", status, code, message);
}

const std::string no_token = refused(401, "UNAUTHENTICATED", "missing bearer token");
const std::string revoked_token = refused(401, "UNAUTHENTICATED", "invalid or revoked device token");
const std::string no_role =
    refused(403, "FORBIDDEN", "this device has no role at this venue — pair it again");
const std::string assistant_on_device_wire =
    refused(403, "FORBIDDEN", "an assistant reads through the agent endpoint, not through the device wire");
const std::string device_at_assistant_endpoint =
    refused(403, "FORBIDDEN", "this endpoint is for a connected assistant; a device uses the /v1 wire");
const std::string unbound_assistant =
    refused(403, "FORBIDDEN", "this assistant is not bound to anyone; disconnect it and connect it again");

/// The venue with both listeners open, and a device of each kind that may not pass.
class RouteGuards : public MasterTest {
 protected:
  using Send = std::function<net::ClientResponse(std::string method, std::string path, std::string token)>;

  // Runs after the members below have paired their devices. Each token was therefore issued
  // properly and is spoiled afterwards: two by revoking, two by editing the registry row directly
  // into a state with no role or no staff member.
  RouteGuards() {
    must(engine::revoke_device_record(*engine, revoked.device_id));
    must(engine::revoke_device_record(*engine, revoked_assistant.device_id));
    tamper(fill("UPDATE device_registry SET role = '' WHERE id = '$'", roleless.device_id));
    tamper(fill("UPDATE device_registry SET actor_staff_id = NULL WHERE id = '$'", unbound.device_id));
  }

  PairResponse pair_assistant(std::string_view staff_id = "manager") {
    // The code is minted for a staff member, and that is what binds the assistant to a person; the
    // unbound one loses this link later.
    const PairRequest asked{.code = must(hub.pairing.mint_assistant_pairing_code(staff_id)).code,
                            .device_name = "Assistant",
                            .role = "agent",
                            .app_version = "1.0"};
    // Assistants pair over the devices' listener; both listeners share one hub, so the token holds
    // at the door too.
    return must(json::from_text<PairResponse>(request("POST", "/v1/pair", "", json::to_text(asked)).body));
  }

  net::ClientResponse on_door(std::string method, std::string_view path, const std::string& token = "",
                              std::string body = "{}") {
    net::Headers headers{{"content-type", "application/json"}};
    if (!token.empty()) headers.emplace("authorization", "Bearer " + token);
    return must(plain.send({.method = std::move(method),
                            .url = fmt::format("http://127.0.0.1:{}{}", door->port(), path),
                            .headers = std::move(headers),
                            .body = std::move(body)}));
  }

  /// A GET is tried as a HEAD too, which its router takes for one.
  static std::vector<std::string> methods_of(const lan::Route& route) {
    if (route.method == "GET") return {"GET", "HEAD"};
    return {std::string(route.method)};
  }

  /// Tries each route of `routes` as everyone who may not use it, and as one of each kind who may.
  void try_every_route(const lan::Routes& routes, const Send& send) {
    // Per route and method, the admits value picks who is tried. Outsiders must get the exact
    // refusal for their case, and those who belong must get past the guard.
    for (const auto& route : routes) {
      SCOPED_TRACE(name_of(route));
      for (const auto& method : methods_of(route)) {
        SCOPED_TRACE(method);
        const auto path = path_of(route);
        // A HEAD is answered without its body.
        const auto expect_answer = [&](const std::string& token, const std::string& expected) {
          const auto response = send(method, path, token);
          if (method == "HEAD") {
            // Only the status can be compared: the first four characters of "401 {…}" are "401 ",
            // which is what formatting 401 with a space gives.
            EXPECT_EQ(fmt::format("{} ", response.status), expected.substr(0, 4));
          } else {
            EXPECT_EQ(status_and_body(response), expected);
          }
        };
        const auto expect_admitted = [&](const std::string& token) {
          const auto status = send(method, path, token).status;
          // Being let in does not mean success: with x as an id and {} as a body, a 400 or 404 is
          // fine. Just a guard's refusal or a server error fails.
          EXPECT_NE(status, 401);
          EXPECT_NE(status, 403);
          EXPECT_LT(status, 500);
        };
        switch (route.admits) {
          case lan::Admits::Anyone:
            // Nobody is sent here, since there is no one to refuse; the route must merely be on
            // the named list.
            EXPECT_TRUE(public_routes.contains(name_of(route))) << "a route that answers anybody";
            break;
          case lan::Admits::Devices:
            expect_answer("", no_token);
            // A token that was never issued gets the same words as a revoked one, so the answer
            // does not tell them apart.
            expect_answer(std::string(64, '0'), revoked_token);
            expect_answer(revoked.device_token, revoked_token);
            // The token is still good here, so the refusal comes from the empty role.
            expect_answer(roleless.device_token, no_role);
            expect_answer(assistant.device_token, assistant_on_device_wire);
            // A fresh device of each kind, since one of the routes is its leaving.
            for (const auto role : device_roles) {
              SCOPED_TRACE(role);
              // A GET route thus pairs eight devices, four roles for each of GET and HEAD.
              expect_admitted(pair(std::string(role)).device_token);
            }
            break;
          case lan::Admits::Assistants:
            expect_answer("", no_token);
            expect_answer(revoked_assistant.device_token, revoked_token);
            // Without a role it still counts as a device here, so the wrong kind is reported
            // rather than the missing role.
            expect_answer(roleless.device_token, device_at_assistant_endpoint);
            expect_answer(unbound.device_token, unbound_assistant);
            for (const auto role : device_roles) {
              SCOPED_TRACE(role);
              expect_answer(pair(std::string(role)).device_token, device_at_assistant_endpoint);
            }
            expect_admitted(assistant.device_token);
            break;
        }
      }
    }
  }

  // The base class has its server running before these initializers, which pair over it.
  const PairResponse revoked = pair("terminal");
  const PairResponse roleless = pair("terminal");
  const PairResponse assistant = pair_assistant();
  const PairResponse revoked_assistant = pair_assistant();
  const PairResponse unbound = pair_assistant();
  std::unique_ptr<lan::LanServer> door = must(lan::LanServer::start_assistant_door(hub, 0));
  net::HttpClient plain;
};

TEST_F(RouteGuards, EveryRouteOfTheListenerLetsInOnlyWhomItServes) {
  try_every_route(lan::lan_routes(), [&](std::string method, std::string path, std::string token) {
    return request(std::move(method), path, token, "{}");
  });
}

TEST_F(RouteGuards, EveryRouteOfTheAssistantDoorLetsInOnlyWhomItServes) {
  try_every_route(lan::assistant_door_routes(), [&](std::string method, std::string path, std::string token) {
    return on_door(std::move(method), path, token);
  });
}

TEST_F(RouteGuards, TheAssistantDoorHasNoneOfTheDevicesRoutes) {
  const auto till = pair("terminal");
  const auto door_routes = lan::assistant_door_routes();
  for (const auto& route : lan::lan_routes()) {
    // Paths that both listeners carry, such as /v1/pair, are left out; the match is on the path
    // alone, whatever the method.
    if (std::ranges::find(door_routes, route.path, &lan::Route::path) != door_routes.end()) continue;
    // Both tokens are valid, so the 404 comes from the absent route and not from a refused token.
    for (const auto* token : {&till.device_token, &assistant.device_token}) {
      EXPECT_EQ(status_and_body(on_door(std::string(route.method), path_of(route), *token)), "404 ")
          << name_of(route);
    }
  }
}

TEST_F(RouteGuards, AStrangerLearnsNoMethodOfAGuardedPath) {
  for (const auto& route : lan::lan_routes()) {
    if (route.admits == lan::Admits::Anyone) continue;
    // The missing token is answered before the method is judged; otherwise a 405 or 404 would tell
    // a stranger which methods exist.
    EXPECT_EQ(status_and_body(request("PATCH", path_of(route))), no_token) << name_of(route);
  }
}

TEST_F(RouteGuards, EachPublicRouteKeepsItsOwnGuard) {
  const auto probe = parsed(request("GET", "/v1/identity").body);
  // The whole body is compared, so an extra field in this open answer would fail the test.
  EXPECT_EQ(probe.dump(), fill(R"({"certSha256":"$","masterDeviceId":"$"})", identity.fingerprint,
                               engine->master_device_id()));

  // A wrong code reads the same for either role and on either listener.
  for (const auto* role : {"terminal", "agent"}) {
    const auto body = fill(R"({"code":"000000","deviceName":"Bar","role":"$","appVersion":"1.0"})", role);
    const auto wrong_code = refused(401, "UNAUTHENTICATED", "invalid or expired pairing code");
    EXPECT_EQ(status_and_body(request("POST", "/v1/pair", "", body)), wrong_code) << role;
    EXPECT_EQ(status_and_body(on_door("POST", "/v1/pair", "", body)), wrong_code) << role;
  }

  // The camera is live before anyone connects, so a failure below is about the ticket and not
  // about a camera that is off.
  must(hub.live_streams.set_live_ready("door", "http://127.0.0.1:1"));
  const auto ticket_of_another_camera = hub.live_streams.mint_stream_ticket("bar");
  // One was never minted, one is real but for another camera, and one is blank.
  for (const auto& ticket : {std::string(64, '0'), ticket_of_another_camera, std::string()}) {
    const auto socket =
        net::WebSocket::connect(fmt::format("wss://{}/v1/camera-stream/door/ws?ticket={}", authority, ticket),
                                {}, net::Trust::pinned(identity.fingerprint), std::chrono::seconds(5));
    EXPECT_FALSE(socket) << ticket;
  }
}

}  // namespace
}  // namespace tessaron::test
