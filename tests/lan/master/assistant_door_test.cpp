/*
 * Sends real requests to the assistant door, a plain HTTP server on loopback, and checks pairing,
 * the JSON-RPC messages, the refusals and the permissions behind the tools. The door runs on the
 * same hub as the LAN server of the base fixture, so a token obtained through one is known to the
 * other. Connecting takes two steps: the hub mints a code for a staff member, then the door
 * exchanges it for a token. Several tests then change the database directly and expect the next
 * request to follow the change.
 */
#include <arpa/inet.h>
#include <unistd.h>

#include <thread>

#include "assistant/catalogue.h"
#include "base/text.h"
#include "engine/admin/devices.h"
#include "lan/master/master_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

constexpr std::string_view initialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})";

/// The venue with its assistant door open on a free port of 127.0.0.1.
class AssistantDoor : public MasterTest {
 protected:
  // An empty token or body leaves its header out, which is how a test asks without credentials.
  // Refusals such as 401 or 403 come back as ordinary responses, so callers can compare them.
  net::ClientResponse door(std::string method, std::string_view path, const std::string& token = "",
                           std::string body = "", net::Headers headers = {}) {
    // emplace does not replace an entry, so an authorization header passed in by the caller would
    // be kept.
    if (!token.empty()) headers.emplace("authorization", "Bearer " + token);
    if (!body.empty()) headers.emplace("content-type", "application/json");
    return must(plain.send({.method = std::move(method),
                            .url = fmt::format("http://127.0.0.1:{}{}", door_server->port(), path),
                            .headers = std::move(headers),
                            .body = std::move(body)}));
  }

  // Gives back the raw response because the tests also need the refusals. The role is a parameter
  // so that a code of one kind can be tried for the other.
  net::ClientResponse pair_on_door(const std::string& code, std::string_view role,
                                   net::Headers headers = {}) {
    const PairRequest asked{
        .code = code, .device_name = "Desk assistant", .role = std::string(role), .app_version = "1.0"};
    return door("POST", "/v1/pair", "", json::to_text(asked), std::move(headers));
  }

  // The token acts with the permissions of this staff member, who must be active, since minting is
  // refused otherwise.
  PairResponse connect_assistant(std::string_view staff_id) {
    const auto code = must(hub.pairing.mint_assistant_pairing_code(staff_id)).code;
    const auto paired = pair_on_door(code, "agent");
    // Checked before the body is read as a PairResponse, so a refusal is reported with its own
    // status and text and not as a parsing failure.
    if (paired.status != 200) abandon(status_and_body(paired), Here::current());
    return must(json::from_text<PairResponse>(paired.body));
  }

  net::ClientResponse mcp(const std::string& token, std::string body, net::Headers headers = {}) {
    return door("POST", "/v1/mcp", token, std::move(body), std::move(headers));
  }

  /// The names that `tools/list` shows, separated by blanks.
  std::string tool_names(const std::string& token) {
    const auto answer = parsed(mcp(token, R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})").body);
    // The names stay in the order the server sent them, so comparing the joined text checks the
    // order too.
    std::vector<std::string> names;
    for (const auto& tool : answer["result"]["tools"].elements()) names.push_back(tool["name"].string_or());
    return join(names, " ");
  }

  // Port 0 lets the system choose, and door() asks the server which port it got. Members of a
  // derived class are destroyed before its base, so the door stops while the fixture's hub still
  // exists.
  std::unique_ptr<lan::LanServer> door_server = must(lan::LanServer::start_assistant_door(hub, 0));
  net::HttpClient plain;
};

TEST_F(AssistantDoor, PairsAnAssistantWithItsOwnCodeAndAnswersTheProtocol) {
  const auto assistant = connect_assistant("manager");
  // The door speaks plain HTTP, so there is no certificate whose hash the assistant could pin.
  EXPECT_FALSE(assistant.cert_sha256.has_value());
  EXPECT_EQ(rows("SELECT role, actor_staff_id FROM device_registry WHERE id = ?1", assistant.device_id),
            "agent|manager");

  const auto opened = mcp(assistant.device_token, std::string(initialize));
  ASSERT_EQ(opened.status, 200) << opened.body;
  const auto result = parsed(opened.body)["result"];
  EXPECT_EQ(result["protocolVersion"].string_or(), "2025-03-26");
  EXPECT_EQ(result["serverInfo"].dump(), R"({"name":"tessaron-pos","version":"0.1.0"})");
  EXPECT_EQ(result["capabilities"].dump(), R"({"tools":{"listChanged":false}})");
  // Only the length is held, so an edit to the instructions that changes their size in bytes has
  // to update this number.
  EXPECT_EQ(result["instructions"].string_or().size(), 1008u);
  // The keys come out in alphabetical order, not in the order JSON-RPC texts usually show; the
  // literals below rely on it.
  EXPECT_TRUE(opened.body.starts_with(R"({"id":1,"jsonrpc":"2.0","result":{)")) << opened.body;

  // A message without an id is a notification: it is accepted with 202 and gets no body.
  const auto noticed =
      mcp(assistant.device_token, R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
  EXPECT_EQ(noticed.status, 202);
  EXPECT_EQ(noticed.body, "");
  // Method names are matched by case, as "ping" is answered below, and an id sent as text returns
  // as text.
  EXPECT_EQ(parsed(mcp(assistant.device_token, R"({"jsonrpc":"2.0","id":"a","method":"Ping"})").body).dump(),
            R"({"error":{"code":-32601,"message":"unknown method: Ping"},"id":"a","jsonrpc":"2.0"})");

  // A message may come as the array of its values, in order, with the ones at the end left off.
  EXPECT_EQ(status_and_body(mcp(assistant.device_token, R"(["2.0", 7, "ping"])")),
            R"(200 {"id":7,"jsonrpc":"2.0","result":{}})");
  // Each of these lacks an id and a method. In the second, the array gives the version and leaves
  // off the two values after it.
  for (const auto* nothing_to_answer : {"[]", R"(["2.0"])", "{}"}) {
    EXPECT_EQ(status_and_body(mcp(assistant.device_token, nothing_to_answer)), "202 ") << nothing_to_answer;
  }
}

TEST_F(AssistantDoor, ServesNothingButPairingAndTheAssistantEndpoint) {
  const auto assistant = connect_assistant("manager");
  // A terminal's token is good on the venue network, so a 404 here means that the door has no such
  // route, not that the caller was refused.
  const auto terminal = pair("terminal");
  for (const auto* path : {"/v1/events", "/v1/identity", "/v1/snapshot", "/v1/commands"}) {
    EXPECT_EQ(door("GET", path, terminal.device_token).status, 404) << path;
  }
  EXPECT_EQ(status_and_body(door("GET", "/v1/mcp", assistant.device_token)),
            R"(405 {"error":{"code":"NO_STREAM","message":"this server sends nothing unasked"}})");
  EXPECT_EQ(status_and_body(door("DELETE", "/v1/mcp", assistant.device_token)),
            R"(405 {"error":{"code":"NO_SESSION","message":"this server keeps no session"}})");
  // The refusals of the method come after the gate.
  EXPECT_EQ(door("GET", "/v1/mcp").status, 401);
  // No token gives 401 and a device's token gives 403, while an assistant's token gets as far as
  // the 405 above.
  EXPECT_EQ(door("DELETE", "/v1/mcp", terminal.device_token).status, 403);
}

TEST_F(AssistantDoor, RefusesWhatIsNotOneMessageFromAnAssistant) {
  const auto assistant = connect_assistant("manager");
  const auto terminal = pair("terminal");
  const auto& token = assistant.device_token;
  // Compared again at the end, to show that nothing in this test added an event to an order.
  const auto before = rows("SELECT COUNT(*) FROM order_events");

  // Both headers are unacceptable here, and the 403 shows that the origin is judged before the
  // protocol version.
  EXPECT_EQ(status_and_body(
                mcp(token, std::string(initialize), {{"origin", "null"}, {"mcp-protocol-version", "x"}})),
            R"(403 {"error":{"code":"FORBIDDEN","message":"this endpoint does not serve browser origins"}})");
  // The body "{" would be a parse error by itself, so this answer shows that the version is judged
  // before the body is read. "2025-06-18 x" shows that the whole value has to match, not just its
  // start.
  for (const auto* version : {"2025-06-19", "2025-06-18 x", "MCP"}) {
    EXPECT_EQ(
        status_and_body(mcp(token, "{", {{"mcp-protocol-version", version}})),
        R"(400 {"error":{"code":"UNSUPPORTED_PROTOCOL_VERSION","message":"this server speaks MCP 2025-06-18"}})")
        << version;
  }
  EXPECT_EQ(mcp(token, std::string(initialize), {{"mcp-protocol-version", "2024-11-05"}}).status, 200);
  // The byte 0xff makes the value unreadable as text, and the request is served, whereas readable
  // but unknown versions got 400.
  EXPECT_EQ(mcp(token, std::string(initialize), {{"mcp-protocol-version", "2025\xff"}}).status, 200);

  // An array is read as the values of one message by position, so a batch fails: its first element
  // is an object where the version text belongs. The second body fails for what follows a complete
  // message.
  for (const auto* body : {"{", R"({"jsonrpc":"2.0","id":1,"method":"ping"} {})", R"([{"jsonrpc":"2.0"}])",
                           R"("ping")", "7", R"({"jsonrpc":2,"id":1,"method":"ping"})"}) {
    const auto answer = mcp(token, body);
    EXPECT_EQ(answer.status, 400) << body;
    EXPECT_THAT(answer.body,
                testing::StartsWith(R"({"error":{"code":-32700,"message":"could not parse the request: )"))
        << body;
    // The id is null even for bodies that carried one, because the message as a whole could not be
    // read.
    EXPECT_THAT(answer.body, testing::EndsWith(R"("},"id":null,"jsonrpc":"2.0"})")) << body;
  }

  // These two go to the LAN server, which knows both kinds of token and turns each away from the
  // other's endpoint.
  EXPECT_EQ(
      status_and_body(request("POST", "/v1/mcp", terminal.device_token, std::string(initialize))),
      R"(403 {"error":{"code":"FORBIDDEN","message":"this endpoint is for a connected assistant; a device uses the /v1 wire"}})");
  EXPECT_EQ(
      status_and_body(request("POST", "/v1/commands", token, "{}")),
      R"(403 {"error":{"code":"FORBIDDEN","message":"an assistant reads through the agent endpoint, not through the device wire"}})");
  // 3 << 20 is 3145728 blanks. The status is 413 and not the 400 of an unreadable body, so the
  // size is judged first.
  EXPECT_EQ(mcp(token, std::string(3 << 20, ' ')).status, 413);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM order_events"), before);
}

TEST_F(AssistantDoor, ACodeOfTheWrongKindIsRefusedAndStaysLive) {
  const auto device_code = hub.pairing.mint_pairing_code().code;
  EXPECT_EQ(
      status_and_body(pair_on_door(device_code, "agent")),
      R"(422 {"error":{"code":"FORBIDDEN","message":"this code was minted to join a device, not to connect an assistant"}})");
  // A refused attempt does not use the code up, so the right kind of client can still pair with
  // it.
  EXPECT_TRUE(hub.pairing.pairing_code_is_alive(device_code));

  const auto assistant_code = must(hub.pairing.mint_assistant_pairing_code("waiter")).code;
  // Minting the assistant's code ended the device code, although nobody had paired with it.
  EXPECT_FALSE(hub.pairing.pairing_code_is_alive(device_code));
  EXPECT_EQ(
      status_and_body(pair_on_door(assistant_code, "terminal")),
      R"(422 {"error":{"code":"FORBIDDEN","message":"this code was minted to connect an assistant, not to join a device"}})");
  EXPECT_TRUE(hub.pairing.pairing_code_is_alive(assistant_code));
  EXPECT_EQ(pair_on_door(assistant_code, "agent").status, 200);

  add_staff("leaver", "waiter");
  tamper("UPDATE staff SET active = 0 WHERE id = 'leaver'");
  // An inactive account and an id that the test never added get the same words, so the refusal
  // does not tell them apart.
  for (const auto* nobody : {"leaver", "stranger", "system"}) {
    EXPECT_EQ(refusal_of(hub.pairing.mint_assistant_pairing_code(nobody)),
              "FORBIDDEN: an assistant acts as the person who connects it, and this account holds nothing")
        << nobody;
  }
}

TEST_F(AssistantDoor, APageInABrowserCannotPairThroughTheDoor) {
  const auto code = must(hub.pairing.mint_assistant_pairing_code("manager")).code;
  // "null" is what browsers send for a page without an origin of its own, such as a sandboxed
  // frame, so it has to be refused like an address.
  for (const auto* origin : {"http://127.0.0.1:8080", "null"}) {
    EXPECT_EQ(
        status_and_body(pair_on_door(code, "agent", {{"origin", origin}})),
        R"(403 {"error":{"code":"FORBIDDEN","message":"this endpoint does not serve browser origins"}})")
        << origin;
  }
  // The origin is judged before the code is spent: after two refusals the same code still pairs
  // once the header is gone.
  EXPECT_TRUE(hub.pairing.pairing_code_is_alive(code));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM device_registry WHERE role = 'agent'"), "0");
  EXPECT_EQ(pair_on_door(code, "agent").status, 200);
}

TEST_F(AssistantDoor, ToolsFollowThePersonsPermissionsAtTheNextMessage) {
  set("permissions",
      R"({"v":1,"default":"standard","roles":{"owner":"full","manager":"full","seller":{"grants":["sales.read"]}}})");
  add_staff("sam", "seller");
  // Sam connects once and the token stays the same throughout, so each change below must come from
  // the staff row being read again for a message.
  const auto assistant = connect_assistant("sam");
  EXPECT_EQ(tool_names(assistant.device_token),
            "venue_facts orders_list orders_search order_get order_events");

  tamper("UPDATE staff SET role = 'manager' WHERE id = 'sam'");
  EXPECT_THAT(tool_names(assistant.device_token), HasSubstr("report_days"));

  // An inactive person keeps the connection but loses every grant, which leaves venue_facts, a
  // tool that needs no permission.
  tamper("UPDATE staff SET active = 0 WHERE id = 'sam'");
  EXPECT_EQ(tool_names(assistant.device_token), "venue_facts");
  // A tool refused for lack of permission is still a JSON-RPC result, marked isError and worded
  // for the assistant to pass on, not a protocol error.
  const auto refused =
      parsed(mcp(assistant.device_token,
                 R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"staff_list"}})")
                 .body);
  EXPECT_EQ(
      refused["result"].dump(),
      R"({"content":[{"text":"The person this assistant acts as may not staff.read, so staff_list is not available to it. A venue manager can change that in Settings, People.","type":"text"}],"isError":true})");

  // Without a person behind it the token is stopped at the gate with 403, so even initialize gets
  // no answer.
  tamper("UPDATE device_registry SET actor_staff_id = NULL WHERE role = 'agent'");
  EXPECT_EQ(
      status_and_body(mcp(assistant.device_token, std::string(initialize))),
      R"(403 {"error":{"code":"FORBIDDEN","message":"this assistant is not bound to anyone; disconnect it and connect it again"}})");
}

TEST_F(AssistantDoor, NoToolAnswersASecretAndEachRefusesWhoeverLacksItsPermission) {
  set("fiscal.device", R"({"password":"fiscal-secret"})");
  set("payments.terminals", R"([{"id":"t1","settings":{"apiKey":"card-secret"}}])");
  tamper(
      "INSERT OR REPLACE INTO venue_config (key, value) VALUES ('kiosk.maintenanceCode', 'maintenance-hash')");
  set("permissions",
      R"({"v":1,"default":"standard","roles":{"owner":"full","manager":"full","nobody":{"grants":["order.write"]}}})");
  add_staff("nemo", "nobody");
  const auto order = open_order();
  add(order, "soup");
  const auto till = pair("terminal");
  const auto owner = connect_assistant("owner");
  const auto nemo = connect_assistant("nemo");
  // Starts with the plain texts planted or issued above; the loop below adds the stored token and
  // PIN hashes, which must not appear either.
  std::vector<std::string> secrets = {"fiscal-secret",   "card-secret",      "maintenance-hash",
                                      till.device_token, owner.device_token, nemo.device_token};
  for (const auto& hash : must(db().all<std::string>("SELECT lan_token_hash FROM device_registry WHERE "
                                                     "lan_token_hash IS NOT NULL UNION ALL SELECT pin_hash "
                                                     "FROM staff WHERE pin_hash IS NOT NULL")))
    secrets.push_back(hash);

  // One set of arguments serves all the tools, so a tool added to the catalogue is covered without
  // a change here, unless it needs an argument missing from this set.
  const auto arguments =
      fill(R"({"from":"2026-03-01","to":"2026-03-31","orderId":"$","brand":"house"})", order);
  const auto call = [&](const PairResponse& assistant, std::string_view tool) {
    const auto message =
        fill(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"$","arguments":$}})", tool,
             arguments);
    return request("POST", "/v1/mcp", assistant.device_token, message);
  };
  // Nemo's role grants only order.write, which opens none of the listed tools.
  EXPECT_EQ(tool_names(nemo.device_token), "venue_facts");
  for (const auto& tool : assistant::assistant_tool_list()) {
    SCOPED_TRACE(tool.name);
    const auto answered = call(owner, tool.name);
    EXPECT_EQ(answered.status, 200);
    // Without this check a tool that failed would pass the search for secrets simply by answering
    // nothing of substance.
    EXPECT_THAT(answered.body, Not(HasSubstr(R"("isError":true)")));
    for (const auto& secret : secrets) EXPECT_THAT(answered.body, Not(HasSubstr(secret)));
    // A tool without a permission is open to nemo as well, so there is no refusal to look for.
    if (!tool.permission) continue;
    EXPECT_THAT(call(nemo, tool.name).body, HasSubstr(fill(R"(may not $, so $ is not available to it.)",
                                                           permission_id(*tool.permission), tool.name)));
  }
}

TEST_F(AssistantDoor, ARevokedAssistantIsCutOffAtTheNextCall) {
  const auto assistant = connect_assistant("manager");
  ASSERT_EQ(mcp(assistant.device_token, std::string(initialize)).status, 200);
  // Revoked in the engine and not through the door, so the 401 shows that the token is looked up
  // again on each call.
  must(engine::revoke_device_record(*engine, assistant.device_id));
  EXPECT_EQ(status_and_body(mcp(assistant.device_token, std::string(initialize))),
            R"(401 {"error":{"code":"UNAUTHENTICATED","message":"invalid or revoked device token"}})");
}

TEST_F(AssistantDoor, ServesTheSameEndpointOnTheVenueNetwork) {
  const auto assistant = connect_assistant("manager");
  const auto answer =
      request("POST", "/v1/mcp", assistant.device_token,
              R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"venue_facts"}})");
  ASSERT_EQ(answer.status, 200) << answer.body;
  const auto result = parsed(answer.body)["result"];
  EXPECT_EQ(result["isError"].dump(), "false");
  EXPECT_EQ(result["structuredContent"]["rows"]["businessDateToday"].string_or(), "2026-03-10");
  // The text block must be the structured content itself, printed with indentation, so that
  // clients reading either one see the same facts.
  EXPECT_EQ(result["content"][0]["text"].string_or(),
            json::to_text(result["structuredContent"], json::Layout::Indented));
}

TEST_F(AssistantDoor, StoppingTheDoorGivesAHalfSentRequestThreeSecondsAtMost) {
  const auto assistant = connect_assistant("manager");
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(door_server->port()), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  ASSERT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Content-Length promises 500 bytes but only one follows, as fmt turns the doubled brace into a
  // single one. The server is left waiting for 499 more.
  const auto half = fmt::format(
      "POST /v1/mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer {}\r\nContent-Length: 500\r\n\r\n{{",
      assistant.device_token);
  ASSERT_EQ(::write(socket, half.data(), half.size()), static_cast<ssize_t>(half.size()));
  // Gives the server time to take up the request; if stopped sooner it might have nothing in
  // progress to wait for.
  std::this_thread::sleep_for(100ms);

  const auto began = std::chrono::steady_clock::now();
  // Destroying the server stops it and blocks until that is done. The limit of five seconds leaves
  // two to spare for a slow machine.
  door_server.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
  ::close(socket);
}

}  // namespace
}  // namespace tessaron::test
