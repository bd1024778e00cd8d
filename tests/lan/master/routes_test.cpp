/*
 * Drives a running master over its TLS port and checks what its HTTP routes answer: status, body
 * and, where it matters, the rows or hub state left behind. A test usually pairs a device through
 * the fixture, sends requests with the token that pairing returned, and compares the answer as
 * text, so the wording of an error is held fixed along with its code. Some tests reach behind the
 * routes, editing the registry or reading the hub directly, to arrange or observe what a request
 * cannot. Two tests hold stalled connections open while ordinary devices go on pairing, reading or
 * selling.
 */
#include <arpa/inet.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <future>
#include <latch>
#include <list>
#include <thread>

#include "base/crypto.h"
#include "base/text.h"
#include "engine/admin/devices.h"
#include "engine/core/promotion_cursor.h"
#include "lan/master/master_test.h"
#include "lan/replica/master_client.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

using MasterRoutes = MasterTest;

// Builds the text that status_and_body gives for a plain refusal: 401, "X" and "m" become `401
// {"error":{"code":"X","message":"m"}}`. Refused commands also carry a "reason" member, so tests
// of those spell out the whole body themselves.
std::string refused(int status, std::string_view code, std::string_view message) {
  return fill(R"($ {"error":{"code":"$","message":"$"}})", status, code, message);
}

/// A peer that completes the TLS handshake, says `says`, and then neither speaks nor reads.
class Staller {
 public:
  // Takes the port in host order and writes the whole of `says` once the handshake is done. The
  // text must not be empty, because a write that reports no bytes counts as a failure here.
  Staller(u16 port, std::string_view says) {
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      abandon("cannot connect", Here::current());
    SSL_set_fd(tls_, socket_);
    if (SSL_connect(tls_) != 1 || SSL_write(tls_, says.data(), static_cast<int>(says.size())) <= 0)
      abandon("no TLS", Here::current());
  }
  // The raw handles have one owner; a copy would free the same session and close the same
  // descriptor twice. Declaring this also leaves the class without a move constructor, so its
  // objects must be built where they stay.
  Staller(const Staller&) = delete;
  // Frees the session without SSL_shutdown, so the master sees the connection drop with no TLS
  // farewell. SSL_set_fd does not hand the descriptor over to the session, which is why the socket
  // needs a close of its own.
  ~Staller() {
    SSL_free(tls_);
    SSL_CTX_free(context_);
    ::close(socket_);
  }

 private:
  // Members are initialised in the order of declaration: the context must stand before the session
  // that is made from it.
  const int socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  SSL_CTX* const context_ = SSL_CTX_new(TLS_client_method());
  SSL* const tls_ = SSL_new(context_);
};

std::string pair_body(std::string_view code, std::string_view role) {
  return fill(R"({"code":"$","deviceName":"Bar","role":"$","appVersion":"0.4.0"})", code, role);
}

// Twelve paths, two methods and three kinds of caller make 72 requests. Both methods are tried
// even where a route takes only one of them: the answer must still be about the token, so
// authentication comes before the check of the method.
TEST_F(MasterRoutes, OnlyPairingAndTheIdentityAnswerWithoutADevicesToken) {
  const auto revoked = pair("terminal");
  must(engine::revoke_device_record(*engine, revoked.device_id));
  const auto assistant = pair("terminal");
  // Changing the role in the registry leaves the token valid, so this caller is recognised and
  // then refused with 403, where the revoked one gets 401.
  tamper(fill("UPDATE device_registry SET role = 'agent' WHERE id = '$'", assistant.device_id));

  for (const auto* path : {"/v1/commands", "/v1/events", "/v1/snapshot", "/v1/reference", "/v1/stream",
                           "/v1/devices/leave", "/v1/display-focus", "/v1/display-focus/x",
                           "/v1/display-showing", "/v1/display-scroll", "/v1/presence", "/v1/media/x"}) {
    for (const auto* method : {"GET", "POST"}) {
      SCOPED_TRACE(path);
      EXPECT_EQ(status_and_body(request(method, path)),
                refused(401, "UNAUTHENTICATED", "missing bearer token"));
      EXPECT_EQ(status_and_body(request(method, path, revoked.device_token)),
                refused(401, "UNAUTHENTICATED", "invalid or revoked device token"));
      EXPECT_EQ(request(method, path, assistant.device_token).status, 403);
    }
  }
  const auto probe = request("GET", "/v1/identity");
  // The fingerprint in the body is compared with that of the certificate which this very
  // connection presented, so the two cannot drift apart unnoticed.
  EXPECT_EQ(probe.body, fill(R"({"certSha256":"$","masterDeviceId":"$"})", probe.certificate_fingerprint,
                             engine->master_device_id()));
}

TEST_F(MasterRoutes, ADeviceWithoutARoleIsSentNothing) {
  const auto till = pair("terminal");
  // The token still identifies the device, hence 403 and not 401. The plain GET of the stream is
  // refused for the missing role before the absent WebSocket upgrade is complained of; with a role
  // the same request gets 400.
  tamper(fill("UPDATE device_registry SET role = '' WHERE id = '$'", till.device_id));
  for (const auto* path : {"/v1/snapshot", "/v1/reference", "/v1/events?afterSeq=0&epoch=0", "/v1/stream"}) {
    EXPECT_EQ(status_and_body(request("GET", path, till.device_token)),
              refused(403, "FORBIDDEN", "this device has no role at this venue — pair it again"))
        << path;
  }
}

TEST_F(MasterRoutes, ATokenCountsOnlyAsGivenAndStampsItsDevice) {
  const auto till = pair("terminal");
  // Near misses of a good header: the scheme in lower case, a second space, a trailing non-ASCII
  // letter, the hash that the registry stores in place of the token, and the token in capitals.
  // Each must fail, so neither scheme nor token is normalised before it is compared.
  for (const auto& value :
       {"bearer " + till.device_token, "Bearer  " + till.device_token, "Bearer " + till.device_token + "é",
        "Bearer " + sha256_hex(till.device_token), "Bearer " + to_upper(till.device_token)}) {
    EXPECT_EQ(request("GET", "/v1/display-showing", "", "", {{"authorization", value}}).status, 401) << value;
  }
  // Moves the clock away from the time of pairing, so that the stamp expected below can only come
  // from a request made after this point.
  clock.advance(5min);
  const auto stamp = [&] {
    std::string seen;
    must(engine->read_latest([&](db::Connection& db) -> Result<> {
      seen = rows_of(db, "SELECT last_seen_at FROM device_registry WHERE id = ?1", {till.device_id});
      return {};
    }));
    return seen;
  };
  {
    // The request is answered while the engine is busy, and its stamp follows.
    std::latch held(1);
    // `held` tells the test that the writer is inside the engine; `answered` keeps it there until
    // the request has had its chance. Both are declared before the thread that uses them, so they
    // outlive it.
    std::latch answered(1);
    std::jthread busy([&] {
      engine->write_unlogged([&](db::Connection&) {
        held.count_down();
        answered.wait();
      });
    });
    // Without this wait the request might be served before the engine is occupied, and the test
    // would prove nothing.
    held.wait();
    auto fetched = std::async(std::launch::async, [&] { return fetch(till, "/v1/display-showing"); });
    // This has to be a check that lets the test go on. Leaving the block here would skip the
    // count_down, and the destructors of the future and the thread could then wait for ever on a
    // writer that nobody releases.
    EXPECT_EQ(fetched.wait_for(10s), std::future_status::ready) << "the request waited for the engine";
    answered.count_down();
  }
  // The stamp is written after the answer has gone out, so it is polled for and not read once.
  EXPECT_TRUE(eventually([&] { return stamp() == timestamp(clock.now()); })) << stamp();
  // In SQLite 2 stands for FULL. The stamp may be written with less, but the setting must not stay
  // lowered for the writes that follow.
  EXPECT_EQ(rows("PRAGMA synchronous"), "2") << "sales must be durable again after the stamp";
}

TEST_F(MasterRoutes, MalformedRequestsAreToldWhatIsWrong) {
  const auto till = pair("terminal");
  const auto before = rows("SELECT COUNT(*) FROM order_events");
  const auto query = std::string("400 Failed to deserialize query string: ");
  // Each case holds the method, the path with its query, the body and the beginning of the
  // expected answer. Among several faults the first one in the query is named:
  // `afterSeq=x&afterSeq=1` reports the bad digit and not the duplicate, and `epoch=1&epoch=2`
  // reports the duplicate and not the missing afterSeq. The epoch of twenty nines is beyond 64
  // bits, whose largest value is about 1.8e19.
  const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
      {"GET", "/v1/nothing", "", "404 "},
      {"GET", "/v1/display-focus/a/b", "", "404 "},
      {"GET", "/v1/commands", "", "405 "},
      {"GET", "/v1/stream", "", "400 "},
      {"POST", "/v1/commands", "{", "400 Failed to parse the request body as JSON: "},
      {"POST", "/v1/commands", std::string(100'000, '['), "4"},
      {"POST", "/v1/commands", std::string(3 << 20, ' '), "413 "},
      {"POST", "/v1/display-scroll", "{}",
       "422 Failed to deserialize the JSON body into the target type: missing field `top`"},
      // A key given twice counts neither time, even in a payload that the engine reads later.
      {"POST", "/v1/commands",
       R"({"commandId":"c1","type":"order.open","deviceId":"d","staffId":"owner",)"
       R"("issuedAt":"2026-03-10T12:00:00Z","payload":{"brand":"a","brand":"b"}})",
       "422 Failed to deserialize the JSON body into the target type: payload.brand: duplicate field `brand` at "},
      {"POST", "/v1/display-scroll", R"({"top":1,"top":2})",
       "422 Failed to deserialize the JSON body into the target type: top: duplicate field `top` at "},
      {"POST", "/v1/presence", "", "415 Expected request with `Content-Type: application/json`"},
      {"GET", "/v1/events", "", query + "missing field `afterSeq`"},
      {"GET", "/v1/events?epoch=0&afterSeq=1&afterSeq=2", "", query + "duplicate field `afterSeq`"},
      {"GET", "/v1/events?epoch=1&epoch=2", "", query + "duplicate field `epoch`"},
      {"GET", "/v1/events?afterSeq=x&afterSeq=1&epoch=0", "",
       query + "afterSeq: invalid digit found in string"},
      {"GET", "/v1/events?epoch=0&afterSeq=+1", "", query + "afterSeq: invalid digit found in string"},
      {"GET", "/v1/events?epoch=99999999999999999999&afterSeq=%2B1", "", query + "epoch: number too large"},
  };
  // Only the beginning is compared, which leaves room for positions and parser details. The case
  // of 100,000 nested brackets expects just "4": a refusal of the 400 range will do, as long as
  // the parser survives the depth.
  for (const auto& [method, path, body, answer] : cases) {
    EXPECT_THAT(status_and_body(request(method, path, till.device_token, body)), StartsWith(answer)) << path;
  }
  // Compared with the count taken before the cases, this shows that no refused command left an
  // event behind.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM order_events"), before);
  EXPECT_EQ(request("PUT", "/v1/display-showing", till.device_token).headers["allow"], "GET,HEAD,POST");
  // HEAD is answered with the status of the GET and an empty body, hence nothing after the space.
  EXPECT_EQ(status_and_body(request("HEAD", "/v1/snapshot", till.device_token)), "200 ");
}

TEST_F(MasterRoutes, StrangersWhoStallOrBabbleHoldUpNobody) {
  const auto till = pair("terminal");
  const sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(server->port()), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  // Silence, four bytes that are too few even for the header of a TLS record, and plain HTTP on a
  // TLS port. Sixty connections over three openings give twenty of each.
  const std::string_view openings[] = {"", "\x16\x03\x01\x7f", "GET /v1/snapshot HTTP/1.1\r\n\r\n"};
  std::vector<int> strangers;
  for (std::size_t index = 0; index < 60; ++index) {
    const int stranger = strangers.emplace_back(::socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_EQ(::connect(stranger, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // MSG_NOSIGNAL matters because the master may already have closed the connection; the write
    // would otherwise raise SIGPIPE and end the whole test process.
    const auto opening = openings[index % std::size(openings)];
    ::send(stranger, opening.data(), opening.size(), MSG_NOSIGNAL);
  }
  // The sockets are still open at this point and are closed only after both checks, so the device
  // is served while the strangers linger.
  EXPECT_EQ(follow_from(till, 0, 0).next()["type"], "hello");
  EXPECT_EQ(fetch(till, "/v1/snapshot")["seq"], head_seq());
  for (const int stranger : strangers) ::close(stranger);
}

TEST_F(MasterRoutes, DevicesThatStallOrStopReadingHoldUpNobody) {
  const auto till = pair("terminal");
  const auto order = open_order();
  add(order, "soup");
  // Twelve million random bytes in hex make a note of 24 million characters on the one item there
  // is. That makes the snapshot large enough to be caught half-sent; items added later keep their
  // small size.
  tamper("UPDATE order_items SET note = hex(randomblob(12000000))");
  const auto head = fill("Authorization: Bearer $\r\nContent-Type: application/json\r\n", till.device_token);
  std::list<Staller> stallers;
  // `head` ends without a blank line, so the first request never finishes its headers. The second
  // promises 100,000 bytes and sends one, the third promises a body and sends none, and the fourth
  // is complete but its large answer is never read. A std::list builds each Staller in place and
  // never moves it.
  for (const auto& says : {"GET /v1/snapshot HTTP/1.1\r\n" + head,
                           "POST /v1/commands HTTP/1.1\r\n" + head + "Content-Length: 100000\r\n\r\n{",
                           std::string("POST /v1/pair HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n"),
                           "GET /v1/snapshot HTTP/1.1\r\n" + head + "\r\n"}) {
    stallers.emplace_back(server->port(), says);
  }
  // A stream that is opened and then sends no hello; it stays connected until the test ends.
  auto silent = must(net::WebSocket::connect(fmt::format("wss://{}/v1/stream", authority),
                                             {{"authorization", "Bearer " + till.device_token}},
                                             net::Trust::pinned(identity.fingerprint), 10s));

  // A device that takes its copy of the venue and stops reading half-way, with its read still open.
  std::promise<void> copying;
  std::latch read_on(1);
  const std::jthread stuck([&] {
    net::HttpClient patient(net::Trust::pinned(identity.fingerprint));
    bool is_first = true;
    (void)patient.send({.url = fmt::format("https://{}/v1/snapshot", authority),
                        .headers = {{"authorization", "Bearer " + till.device_token}},
                        .on_body = [&](std::string_view) -> Result<> {
                          // std::exchange yields true for the first piece only, so the promise is
                          // fulfilled once; a second set_value would throw. Blocking inside the
                          // callback is what stops the reading.
                          if (std::exchange(is_first, false)) {
                            copying.set_value();
                            read_on.wait();
                          }
                          return {};
                        }});
    // Should the request end without a body, the promise is fulfilled here, or the wait below
    // would never return.
    if (is_first) copying.set_value();
  });
  // Declared after the thread, so it runs before the thread is joined. In the other order the join
  // would wait for a latch that nobody opens.
  const ScopeExit reads_on([&] { read_on.count_down(); });
  copying.get_future().wait();

  // From here on a new device goes through the whole routine while the others hang: it pairs,
  // follows the stream, sells and reads a snapshot. The wine is added by the fixture and the beer
  // over HTTP, and together with the soup they make the three items counted at the end.
  const auto newcomer = pair("terminal", "Newcomer");
  auto follower = follow_live(newcomer);
  add(order, "wine");
  const auto sold = post(newcomer, "/v1/commands", json::to_text(command("item.add", entry(order, "beer"))));
  EXPECT_EQ(sold.status, 200) << sold.body;
  EXPECT_EQ(follower.next("event")["event"]["type"], "item.added");
  EXPECT_EQ(follower.next("event")["event"]["seq"], head_seq());
  EXPECT_EQ(fetch(newcomer, "/v1/snapshot")["tables"]["order_items"].elements().size(), 3);
}

TEST_F(MasterRoutes, ACodePairsOneDeviceWhichMayLeaveAgain) {
  set("venue.name", "Aurora");
  const auto body = pair_body(hub.pairing.mint_pairing_code().code, "kds");
  // The made-up code "x" would earn a 401, so the 422 shows that the role is judged before the
  // code. The minted code is not spent by this request.
  EXPECT_EQ(status_and_body(request("POST", "/v1/pair", "", pair_body("x", "master"))),
            refused(422, "INVARIANT", "role must be terminal, kds, display, kiosk or agent"));

  const auto answer = request("POST", "/v1/pair", "", body);
  const auto screen = must(json::from_text<PairResponse>(answer.body));
  EXPECT_EQ(
      answer.body,
      fill(
          R"({"deviceId":"$","deviceToken":"$","venue":{"name":"Aurora","epoch":0},"masterDeviceId":"$","certSha256":"$"})",
          screen.device_id, screen.device_token, engine->master_device_id(), answer.certificate_fingerprint));
  // The registry keeps the SHA-256 of the token; the token itself appears only in the answer to
  // the pairing.
  EXPECT_EQ(rows("SELECT lan_token_hash FROM device_registry WHERE role = 'kds'"),
            sha256_hex(screen.device_token));

  // Measured with the steady clock because the delay is real time and not the time of the test's
  // clock. The body is the one that succeeded a moment ago, so the refusal shows that the code was
  // used up.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(status_and_body(request("POST", "/v1/pair", "", body)),
            refused(401, "UNAUTHENTICATED", "invalid or expired pairing code"));
  EXPECT_GE(std::chrono::steady_clock::now() - before, 1s);

  EXPECT_EQ(status_and_body(post(screen, "/v1/devices/leave", "")), "200 ");
  EXPECT_EQ(post(screen, "/v1/devices/leave", "").status, 401);
}

TEST_F(MasterRoutes, ACommandRunsOnceAndAsTheDeviceOfItsToken) {
  const auto till = pair("terminal");
  const auto order = open_order();
  // Turned into text once, so both posts carry the same command id. The second is answered with
  // 409 and the events of the first, from which a terminal that lost the first answer can still
  // learn the outcome.
  const auto envelope = json::to_text(command("item.add", entry(order, "soup")));

  const auto first = post(till, "/v1/commands", envelope);
  const auto again = post(till, "/v1/commands", envelope);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(status_and_body(again),
            fill(R"(409 {"error":{"code":"DUPLICATE","events":$}})", parsed(first.body)["events"].dump()));
  // A second run would have added a second row. The device recorded is the one whose token came
  // with the request.
  EXPECT_EQ(rows("SELECT device_id FROM order_events WHERE type = 'item.added'"), till.device_id);
}

// The permission travels only where a refusal names one, for the approval dialog of the terminal that asked.
TEST_F(MasterRoutes, ARefusalNamesAPermissionOnlyWhereItWantsOne) {
  act_as("waiter");
  const auto envelope = json::to_text(command("inventory.untrack", R"({"stockUnitId":"unit:1"})"));
  set("inventory.enabled", "true");

  // The same envelope is refused on two grounds. The terminal fails on the account's permission,
  // which is named; the display fails on its role as a device, so the member is left out
  // altogether and not sent as null.
  EXPECT_EQ(status_and_body(post(pair("terminal"), "/v1/commands", envelope)),
            R"(422 {"error":{"code":"FORBIDDEN","message":"this account may not inventory.write",)"
            R"("permission":"inventory.write","reason":null}})");
  EXPECT_EQ(status_and_body(post(pair("display"), "/v1/commands", envelope)),
            R"(422 {"error":{"code":"FORBIDDEN","message":"display devices are read-only","reason":null}})");
}

TEST_F(MasterRoutes, AKioskSpeaksAsTheKioskAndIsToldWhyItWasRefused) {
  set("kiosk.enabled", "true");
  const auto kiosk = pair("kiosk");
  const auto send = [&](std::string type, Payload payload) {
    return post(kiosk, "/v1/commands", json::to_text(command(std::move(type), std::move(payload))));
  };
  const auto opened = send("order.open", R"({"orderType":"take_away","channel":"takeaway","brand":"house"})");
  ASSERT_EQ(opened.status, 200) << opened.body;
  // The columns of a row are joined by "|". The actor is recorded as "kiosk".
  EXPECT_EQ(rows("SELECT actor_staff_id, device_id FROM order_events WHERE type = 'order.opened'"),
            "kiosk|" + kiosk.device_id);

  const auto order = *parsed(opened.body)["events"][0]["orderId"].string();
  EXPECT_THAT(send("tender.apply", tender(order, "card", 100)).body,
              HasSubstr(R"("reason":"kiosk_payment_unavailable")"));
  EXPECT_THAT(send("kiosk.pause", "{}").body,
              HasSubstr(R"(nothing else — kiosk.pause is the counter's","reason":null}})"));
  // The pause goes through the fixture, since the kiosk's own attempt was refused just above. The
  // order that follows repeats the one accepted earlier, so the pause alone explains the refusal.
  submit("kiosk.pause");
  const auto paused = send("order.open", R"({"orderType":"take_away","channel":"takeaway","brand":"house"})");
  EXPECT_EQ(paused.status, 422);
  EXPECT_THAT(paused.body, HasSubstr(R"("reason":"kiosk_paused")"));
}

TEST_F(MasterRoutes, TheBacklogComesInPagesOfFiveHundred) {
  const auto till = pair("terminal");
  const auto start = head_seq();
  append_events(501);
  // Gives the number of events and the `done` flag, as in "500 false". The sequence asked for is
  // itself excluded: of the 501 events after `start` the first page leaves one over, while from
  // `start + 1` exactly 500 remain. That full page must already say done. An epoch other than the
  // master's gets an empty page that is done.
  const auto page = [&](i64 epoch, i64 after) {
    const auto found = fetch(till, fmt::format("/v1/events?afterSeq={}&epoch={}", after, epoch));
    return fmt::format("{} {}", found["events"].elements().size(), found["done"].dump());
  };
  EXPECT_EQ(page(0, start), "500 false");
  EXPECT_EQ(page(0, start + 1), "500 true");
  EXPECT_EQ(page(7, 0), "0 true");

  // Once a cursor is recorded for epoch 7, a question from that epoch is also told the sequence of
  // the promotion, here 42.
  must(engine::record_promotion_cursor(db(), 7, 42));
  EXPECT_EQ(fetch(till, "/v1/events?afterSeq=0&epoch=7").dump(),
            R"({"done":true,"events":[],"promotedAtSeq":42})");
}

TEST_F(MasterRoutes, DisplayReportsSpeakForTheirSenderAndLapse) {
  const auto till = pair("terminal");
  // The body names another device, yet the report is filed under the device of the token, and
  // "other" stays without an order.
  post(till, "/v1/display-focus", R"({"orderId":"o1","deviceId":"other"})");
  EXPECT_EQ(fetch(till, "/v1/display-focus/" + till.device_id).dump(), R"({"orderId":"o1"})");
  EXPECT_EQ(fetch(till, "/v1/display-focus/other").dump(), R"({"orderId":null})");
  lan::MasterClient client({.base_url = "https://" + authority,
                            .device_id = till.device_id,
                            .device_token = till.device_token,
                            .cert_sha256 = identity.fingerprint});
  EXPECT_EQ(must(client.fetch_display_focus(till.device_id)), "o1");
  EXPECT_EQ(must(client.fetch_display_focus("other")), std::nullopt);
  // A body of 20,014 bytes is too large for these four small routes. The check after the loop
  // shows that the refused report did not replace the earlier one.
  const auto oversized = fill(R"({"orderId":"$"})", std::string(20'000, 'o'));
  for (const auto* path :
       {"/v1/display-focus", "/v1/display-showing", "/v1/display-scroll", "/v1/presence"}) {
    EXPECT_EQ(status_and_body(post(till, path, oversized)), "413 The request's body is too large") << path;
  }
  EXPECT_EQ(fetch(till, "/v1/display-focus/" + till.device_id).dump(), R"({"orderId":"o1"})");

  post(till, "/v1/display-showing", R"({"orderId":"o1","viewportW":800})");
  EXPECT_EQ(fetch(till, "/v1/display-showing").dump(),
            fill(R"({"showing":[{"deviceId":"$","orderId":"o1"}]})", till.device_id));
  // Asks for the list as it will stand in 15 seconds, which tests the lapse without waiting for
  // it.
  EXPECT_TRUE(hub.displays.list_showing_displays(std::chrono::steady_clock::now() + 15s).empty());
  post(till, "/v1/display-showing", "[null]");
  EXPECT_TRUE(hub.displays.list_showing_displays().empty());
}

TEST_F(MasterRoutes, OnlyATerminalSaysWhoIsSignedInOnIt) {
  const auto till = pair("terminal");
  const auto listed = [&] {
    std::vector<std::string> present;
    for (const auto& device : hub.connections.connected_device_list())
      present.push_back(device.device_id + "=" + device.staff_id.value_or("nobody"));
    return present;
  };
  // A device is listed as connected only while a stream of its own is attached. The vector keeps
  // the attachments alive until the lists have been checked.
  std::vector<lan::Connections::Attachment> streams;
  streams.push_back(hub.connections.attach_stream(till.device_id, "127.0.0.1", std::nullopt));
  EXPECT_EQ(status_and_body(post(till, "/v1/presence", R"({"staffId":"owner"})")), "200 ");

  for (const auto* role : {"kiosk", "kds", "display"}) {
    SCOPED_TRACE(role);
    const auto device = pair(role);
    streams.push_back(hub.connections.attach_stream(device.device_id, "127.0.0.1", std::nullopt));
    // Neither padding around the name nor a foreign deviceId changes the refusal.
    for (const auto* body : {R"({"staffId":"owner"})", R"({"staffId":" owner ","deviceId":"x"})"}) {
      EXPECT_EQ(status_and_body(post(device, "/v1/presence", body)),
                refused(403, "FORBIDDEN", "a kiosk, a kitchen screen or a customer display signs in no one"));
    }
    // Null, blanks and a missing member all mean that nobody is signed in, which these devices may
    // say.
    for (const auto* nobody : {R"({"staffId":null})", R"({"staffId":"   "})", "{}"})
      EXPECT_EQ(status_and_body(post(device, "/v1/presence", nobody)), "200 ") << nobody;
    EXPECT_THAT(listed(), testing::Contains(device.device_id + "=nobody"));
  }
  EXPECT_THAT(listed(), testing::Contains(till.device_id + "=owner"));
}

}  // namespace
}  // namespace tessaron::test
