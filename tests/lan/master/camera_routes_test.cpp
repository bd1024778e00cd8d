/*
 * Runs the master's camera routes, and the loopback relay on a paired device, end to end over real
 * sockets against fake restreamers. A test puts pictures or ready marks straight into the hub,
 * then acts as a device: it fetches a picture, trades an offer, or gets a ticket and spends it on
 * a media socket that the master joins to the restreamer. The second fixture adds the device's
 * half, where a viewer connects to a local port and the relay opens the master's socket for it.
 * Server handlers and log listeners run beside the test body, so what they record is kept under a
 * mutex and waited for with a time limit.
 */
#include <gmock/gmock.h>

#include <condition_variable>
#include <thread>

#include "lan/master/camera_relay.h"
#include "lan/master/master_test.h"
#include "lan/replica/camera_relay.h"
#include "net/server.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

/// Every byte value, so that a picture or a media segment that is changed on the way shows.
std::string every_byte() {
  // Forty rounds of 256 values give 10240 bytes, with NUL, line breaks and bytes that are not
  // valid UTF-8 among them.
  std::string bytes;
  for (int repeat = 0; repeat < 40; ++repeat) {
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  }
  return bytes;
}

/// The restreamer's two doors as the master uses them: the WebRTC signalling and the media socket. Its
/// socket sends a media segment and a text, then hands on what the relay brings until the relay leaves.
class RestreamerStandIn {
 public:
  explicit RestreamerStandIn(int offer_status = 200) : offer_status_(offer_status) {
    server_ = must(net::Server::start({}, [this](const net::Request& request) { return answer(request); }));
  }

  std::string base_url() const { return fmt::format("http://127.0.0.1:{}", server_->port()); }

  /// The next request that reached it, as "METHOD target".
  std::string next_request() {
    // Requests are handed out in order of arrival, one for each call. After 10 s without one the
    // word "nothing" comes back, so the caller's comparison fails readably instead of hanging.
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, 10s, [&] { return !requests_.empty(); })) return "nothing";
    auto first = requests_.front();
    requests_.erase(requests_.begin());
    return first;
  }

  /// What the relay sent on the socket, in order, once the relay has dropped it.
  std::vector<std::string> heard_when_dropped() {
    std::unique_lock lock(mutex_);
    // If the relay has not left after 10 s, whatever was heard so far is returned and the caller's
    // check decides.
    changed_.wait_for(lock, 10s, [&] { return dropped_; });
    return heard_;
  }

  // The server's handler writes the type and the offer outside the lock, so read them only after
  // the answer to that offer has come back.
  std::string offer_type;
  std::string offer;
  const std::string segment = every_byte();

 private:
  net::Response answer(const net::Request& request) {
    {
      // The request is recorded before it is answered, so a test that already has its answer finds
      // the request waiting. The "?" is written even when the query is empty.
      const std::lock_guard lock(mutex_);
      requests_.push_back(fmt::format("{} {}?{}", request.method, request.path, request.query_text));
    }
    changed_.notify_all();
    if (request.path == "/api/webrtc") {
      offer_type = request.header("content-type");
      offer = request.body;
      // The body of a refusal is distinctive on purpose of the log test, which checks that these
      // words are not passed on.
      return {.status = offer_status_,
              .headers = {{"content-type", "application/sdp"}},
              .body = offer_status_ == 200 ? "v=0 answer" : "no such stream"};
    }
    // Any path other than the signalling one is taken as the media socket. The segment goes out
    // before the text, and readers of this socket depend on that order.
    return {.websocket = [this](net::WebSocket& socket) {
      must(socket.send_binary(segment));
      must(socket.send(R"({"type":"mse","value":"avc1.42E01E"})"));
      while (true) {
        const auto message = socket.receive(10s);
        // A failed receive and an empty one both end the loop, so a broken connection counts as a
        // drop just like an orderly close.
        if (!message || !*message) break;
        // Locking only once a message is in hand leaves the mutex free during the wait, so the
        // test and other requests are not held up.
        const std::lock_guard lock(mutex_);
        heard_.push_back(((*message)->is_text ? "text " : "binary ") + (*message)->data);
      }
      {
        // Setting the flag under the lock keeps a waiter from checking it, finding it false and
        // then sleeping through the notification.
        const std::lock_guard lock(mutex_);
        dropped_ = true;
      }
      changed_.notify_all();
    }};
  }

  const int offer_status_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> requests_;
  std::vector<std::string> heard_;
  bool dropped_ = false;
  // Declared last, so it is destroyed first, before the mutex and lists that its handlers use.
  std::unique_ptr<net::Server> server_;
};

/// A restreamer that sends each socket as many pieces of media as it can, up to a count, and tells how many
/// each has taken so far, in the order the sockets came.
class FloodingRestreamer {
 public:
  // At 64 KiB a piece this comes to 65536000 bytes for each socket.
  static constexpr int pieces = 1000;

  FloodingRestreamer() {
    server_ = must(net::Server::start({}, [this](const net::Request&) {
      return net::Response{.websocket = [this](net::WebSocket& socket) {
        std::size_t index = 0;
        {
          // Taking the index and adding the slot under one lock gives each socket its own counter.
          // The index is kept rather than a reference, because a later socket may make the vector
          // move its elements.
          const std::lock_guard lock(mutex_);
          index = sent_.size();
          sent_.push_back(0);
        }
        changed_.notify_all();
        // The send happens outside the lock, so a socket whose send blocks cannot stop the others
        // from counting. A piece is counted only after its send succeeded, and the first failed
        // send ends the loop.
        for (int piece = 0; piece < pieces && socket.send_binary(piece_); ++piece) {
          const std::lock_guard lock(mutex_);
          ++sent_[index];
        }
      }};
    }));
  }

  std::string base_url() const { return fmt::format("http://127.0.0.1:{}", server_->port()); }

  bool await_sockets(std::size_t count) {
    std::unique_lock lock(mutex_);
    // False means that too few sockets came within 10 s.
    return changed_.wait_for(lock, 10s, [&] { return sent_.size() >= count; });
  }

  int sent_to(std::size_t socket) {
    const std::lock_guard lock(mutex_);
    // Throws if that socket has not come yet, so wait with await_sockets first.
    return sent_.at(socket);
  }

  const std::string piece_ = std::string(64 * 1024, 'm');

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> sent_;
  std::unique_ptr<net::Server> server_;
};

/// The stand-in's first two messages, as a socket that it reaches receives them: its media segment byte for
/// byte, then its text.
void expect_what_the_restreamer_sends(net::WebSocket& socket, const RestreamerStandIn& restreamer) {
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on
  // with its next line.
  const auto segment = must(socket.receive(10s));
  ASSERT_TRUE(segment);
  EXPECT_FALSE(segment->is_text);
  EXPECT_EQ(segment->data, restreamer.segment);
  const auto text = must(socket.receive(10s));
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->is_text);
  EXPECT_EQ(text->data, R"({"type":"mse","value":"avc1.42E01E"})");
}

class CameraRoutes : public MasterTest {
 protected:
  net::ClientResponse get(std::string_view path) { return request("GET", path, till.device_token); }

  net::ClientResponse offer(std::string_view key, std::string body) {
    // The key goes into the path as given; a caller whose key has reserved characters must
    // percent-encode it first.
    return request("POST", fmt::format("/v1/camera-stream/{}/webrtc", key), till.device_token,
                   std::move(body), {{"content-type", "application/sdp"}});
  }

  std::string ticket_for(std::string_view key) {
    const auto readiness = parsed(get(fmt::format("/v1/camera-stream/{}", key)).body);
    // A stream that is not ready marks the test as failed but does not stop it, so later failures
    // may only be a consequence of this one.
    EXPECT_EQ(readiness["ready"], true);
    return readiness["ticket"].string_or();
  }

  /// The camera socket asked for as an upgrade would be, by a client that cannot take one: for refusals.
  net::ClientResponse knock(std::string_view key, std::string_view query, bool as_upgrade = true) {
    // The handshake headers are written by hand so that an ordinary HTTP client can read the
    // status and body of the refusal. No device token is sent, as this door goes by the ticket
    // alone.
    net::Headers headers;
    if (as_upgrade) {
      headers = {{"connection", "Upgrade"},
                 {"upgrade", "websocket"},
                 {"sec-websocket-version", "13"},
                 {"sec-websocket-key", "dGhlIHNhbXBsZSBub25jZQ=="}};
    }
    return request("GET", fmt::format("/v1/camera-stream/{}/ws{}", key, query), "", "", std::move(headers));
  }

  Result<std::unique_ptr<net::WebSocket>> open_socket(std::string_view key, std::string_view ticket) {
    return net::WebSocket::connect(
        fmt::format("wss://{}/v1/camera-stream/{}/ws?ticket={}", authority, key, ticket), {},
        net::Trust::pinned(identity.fingerprint), 10s);
  }

  // GoogleTest builds a new fixture for each test, so each one pairs its own device, after the
  // MasterTest base is constructed.
  const PairResponse till = pair("terminal", "Till 2");
};

TEST_F(CameraRoutes, APictureIsAskedForThenServedByteForByteWithItsAge) {
  // A missing picture is an empty success, not an error, and the request itself is what makes the
  // key wanted.
  EXPECT_EQ(get("/v1/frames/door").status, 204);
  EXPECT_THAT(hub.frames.wanted_frame_keys(), testing::ElementsAre("door"));

  // A key is one segment, decoded: a "/" in it stays inside it.
  const auto picture = every_byte();
  must(hub.frames.store_camera_frame("back/door", "image/jpeg", picture));
  advance_camera_time(2s);
  const auto served = get("/v1/frames/back%2Fdoor");
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.body, picture);
  EXPECT_EQ(served.headers.at("content-type"), "image/jpeg");
  EXPECT_EQ(served.headers.at("x-frame-age-ms"), "2000");
  EXPECT_EQ(served.headers.at("cache-control"), "no-store");

  // Unescaped, the "/" splits the key into two segments, and no route takes that shape.
  EXPECT_EQ(get("/v1/frames/back/door").status, 404);
  EXPECT_THAT(status_and_body(request("GET", "/v1/frames/door")), HasSubstr("UNAUTHENTICATED"));

  // A key that does not decode into text is the router's to refuse, once the device is known, and nobody
  // asks for it.
  for (const auto* bad : {"/v1/frames/%zz", "/v1/frames/door%4", "/v1/frames/%FF%FE"}) {
    // "%zz" has no hex digits, "%4" breaks off after one, and "%FF%FE" decodes into bytes that are
    // not UTF-8.
    EXPECT_EQ(status_and_body(get(bad)), "400 Invalid URL: a path segment cannot be decoded into text")
        << bad;
  }
  EXPECT_THAT(status_and_body(request("GET", "/v1/frames/%zz")), HasSubstr("UNAUTHENTICATED"));
  // Neither the undecodable paths nor the requests without a token added a want.
  EXPECT_THAT(hub.frames.wanted_frame_keys(), testing::UnorderedElementsAre("back/door", "door"));
  // A picture that could not be sent on is not stored at all.
  EXPECT_FALSE(hub.frames.store_camera_frame("odd", "image/jpeg\x01", "x"));
  EXPECT_EQ(get("/v1/frames/odd").status, 204);
}

TEST_F(CameraRoutes, AStreamIsReadyWithAFreshTicketEachTimeUntilItsMarkIsAMinuteOld) {
  EXPECT_EQ(status_and_body(get("/v1/camera-stream/door")), R"(200 {"ready":false})");
  EXPECT_THAT(hub.live_streams.wanted_live_keys(), testing::ElementsAre("door"));

  must(hub.live_streams.set_live_ready("door", "http://127.0.0.1:1"));
  const auto first = ticket_for("door");
  const auto second = ticket_for("door");
  EXPECT_THAT(first, testing::MatchesRegex("[0-9a-f]{64}"));
  EXPECT_NE(first, second);
  // Redeemed straight from the hub, the two tickets show that minting the second did not cancel
  // the first.
  EXPECT_EQ(hub.live_streams.redeem_stream_ticket(first, "door"), "http://127.0.0.1:1");
  EXPECT_EQ(hub.live_streams.redeem_stream_ticket(second, "door"), "http://127.0.0.1:1");

  advance_camera_time(60s);
  // At exactly 60 s the mark no longer counts, and the answer is the same as for a camera never
  // marked.
  EXPECT_EQ(status_and_body(get("/v1/camera-stream/door")), R"(200 {"ready":false})");
}

TEST_F(CameraRoutes, AnOfferGoesToTheRestreamerUnderTheKeyEscapedAndItsAnswerComesBackAsText) {
  EXPECT_EQ(status_and_body(offer("door", "v=0")),
            R"(425 {"error":{"code":"NOT_READY","message":"that camera is not prepared yet"}})");

  RestreamerStandIn restreamer;
  // Left unescaped, this key would climb out of the path and add a query parameter of its own.
  const std::string key = "../api/streams?x=1&y";
  must(hub.live_streams.set_live_ready(key, restreamer.base_url()));
  const auto answered = offer(net::percent_encode(key), "v=0 offer");
  EXPECT_EQ(status_and_body(answered), "200 v=0 answer");
  EXPECT_EQ(answered.headers.at("content-type"), "text/plain; charset=utf-8");
  // The slashes, "?", "=" and "&" become %2F, %3F, %3D and %26, so the whole key stays within the
  // one src value. The dots need no escaping.
  EXPECT_EQ(restreamer.next_request(), "POST /api/webrtc?src=..%2Fapi%2Fstreams%3Fx%3D1%26y");
  EXPECT_EQ(restreamer.offer_type, "application/sdp");
  EXPECT_EQ(restreamer.offer, "v=0 offer");

  // One byte over 64 KiB, 65537 in all, is refused as too large.
  EXPECT_EQ(offer(net::percent_encode(key), std::string(64 * 1024 + 1, 'v')).status, 413);
}

TEST_F(CameraRoutes, ARestreamerThatRefusesOrIsGoneIsABadGatewayAndTheLogSaysWhy) {
  std::mutex mutex;
  std::vector<std::string> warned;
  // The listener is declared after the mutex and the list it writes to, so it is gone before they
  // are. It locks because log lines can come from the server's threads.
  const log::Listener listener([&](log::Level level, std::string_view line) {
    const std::lock_guard lock(mutex);
    if (level == log::Level::Warn) warned.emplace_back(line);
  });

  RestreamerStandIn refusing(404);
  must(hub.live_streams.set_live_ready("door", refusing.base_url()));
  EXPECT_EQ(status_and_body(offer("door", "")),
            R"(502 {"error":{"code":"RESTREAMER","message":"the restreamer refused the offer"}})");

  // Nothing is expected to listen on port 1, so this plays a restreamer that has gone away.
  must(hub.live_streams.set_live_ready("door", "http://127.0.0.1:1"));
  EXPECT_EQ(status_and_body(offer("door", "v=0")),
            R"(502 {"error":{"code":"RESTREAMER","message":"the restreamer did not answer"}})");

  // Taken only after the last request: held during one, it would block the listener and with it
  // the thread that logs.
  const std::lock_guard lock(mutex);
  EXPECT_THAT(warned, testing::Contains("restreamer refused an offer: 404 Not Found"));
  EXPECT_THAT(warned, testing::Contains(testing::StartsWith("restreamer unreachable: ")));
  // The restreamer's own words stay in the log's place too.
  EXPECT_THAT(warned, testing::Not(testing::Contains(HasSubstr("no such stream"))));
}

TEST_F(CameraRoutes, TheSocketDoorChecksTheUpgradeBeforeItSpendsATicketOfItsOwnKey) {
  RestreamerStandIn restreamer;
  must(hub.live_streams.set_live_ready("door", restreamer.base_url()));
  must(hub.live_streams.set_live_ready("bar", restreamer.base_url()));
  const auto ticket = ticket_for("door");
  const std::string unauthorized =
      R"(401 {"error":{"code":"UNAUTHORIZED","message":"invalid or spent ticket"}})";

  // A missing ticket is a malformed request, 400, while a ticket that does not fit is 401.
  EXPECT_EQ(knock("door", "").status, 400);
  // A query that does not decode is refused as one, before the ticket is looked at.
  EXPECT_EQ(status_and_body(knock("door", "?ticket=" + ticket + "%zz")),
            "400 Failed to deserialize query string: a value is not percent-encoded text");
  // The ticket is good here, but without the upgrade headers the request must fail before spending
  // it.
  EXPECT_EQ(status_and_body(knock("door", "?ticket=" + ticket, false)), "400 Expected a WebSocket upgrade");
  // The ticket belongs to "door", so "bar" turns it away without using it up.
  EXPECT_EQ(status_and_body(knock("bar", "?ticket=" + ticket)), unauthorized);
  EXPECT_EQ(status_and_body(knock("door", "?ticket=" + std::string(64, '0'))), unauthorized);

  // Still unspent: the socket opens, with no token asked for, once.
  EXPECT_TRUE(open_socket("door", ticket));
  EXPECT_EQ(status_and_body(knock("door", "?ticket=" + ticket)), unauthorized);

  const auto stale = ticket_for("door");
  advance_camera_time(30s);
  // The ticket is exactly 30 s old here, while the mark, good for a minute, still stands.
  EXPECT_EQ(status_and_body(knock("door", "?ticket=" + stale)), unauthorized);
}

TEST_F(CameraRoutes, OfTwoDevicesRacingWithOneTicketExactlyOneGetsTheSocket) {
  RestreamerStandIn restreamer;
  must(hub.live_streams.set_live_ready("door", restreamer.base_url()));
  const auto ticket = ticket_for("door");
  // Each racer writes only its own slot, so no lock is needed.
  std::array<int, 2> refused{};
  std::array<bool, 2> opened{};
  {
    // Leaving the inner block joins both threads, so the results below are read only once both are
    // finished.
    std::vector<std::jthread> racers;
    for (std::size_t racer = 0; racer < 2; ++racer) {
      // The index is captured by value, because the loop changes it while the thread may still be
      // starting.
      racers.emplace_back([&, racer] {
        opened[racer] = net::WebSocket::connect(
                            fmt::format("wss://{}/v1/camera-stream/door/ws?ticket={}", authority, ticket), {},
                            net::Trust::pinned(identity.fingerprint), 10s, {}, &refused[racer])
                            .has_value();
      });
    }
  }
  EXPECT_NE(opened[0], opened[1]);
  // The winner's slot stays 0 and the loser's holds 401, whichever is which. Two refusals would
  // add up to 802.
  EXPECT_EQ(refused[0] + refused[1], 401);
}

TEST_F(CameraRoutes, TheRelayCarriesMediaByteForByteAndOnlyTheDevicesTexts) {
  RestreamerStandIn restreamer;
  const std::string key = "patio/1?x";
  must(hub.live_streams.set_live_ready(key, restreamer.base_url()));
  const auto encoded = net::percent_encode(key);
  auto device = must(open_socket(encoded, ticket_for(encoded)));
  // The device's path carries the escaped key, which the master decodes and escapes again for the
  // restreamer's query.
  EXPECT_EQ(restreamer.next_request(), "GET /api/ws?src=patio%2F1%3Fx");

  expect_what_the_restreamer_sends(*device, restreamer);

  // Sent ahead of the text, so once the text has arrived the binary message cannot merely be late:
  // it was left out.
  must(device->send_binary("not for the restreamer"));
  must(device->send(R"({"type":"mse","value":"avc1.640029"})"));
  device->close();
  EXPECT_THAT(restreamer.heard_when_dropped(),
              testing::ElementsAre(R"(text {"type":"mse","value":"avc1.640029"})"));
}

TEST_F(CameraRoutes, AViewThatStopsReadingHoldsUpNoOther) {
  FloodingRestreamer restreamer;
  must(hub.live_streams.set_live_ready("door", restreamer.base_url()));
  auto stalled = must(open_socket("door", ticket_for("door")));
  ASSERT_TRUE(restreamer.await_sockets(1));
  // Waiting for the first socket before opening the second fixes the numbering: socket 0 is the
  // stalled view, socket 1 the one that reads.
  auto watching = must(open_socket("door", ticket_for("door")));
  ASSERT_TRUE(restreamer.await_sockets(2));

  // 64 MiB reach the one that reads, more than every buffer on the way to the other could hold.
  for (int piece = 0; piece < FloodingRestreamer::pieces; ++piece) {
    const auto media = must(watching->receive(10s));
    ASSERT_TRUE(media) << piece;
    ASSERT_EQ(media->data.size(), restreamer.piece_.size());
  }
  // The stalled view's stream has backed up all the way to the restreamer, so its count must be
  // short of 1000 even now.
  EXPECT_LT(restreamer.sent_to(0), FloodingRestreamer::pieces);
  stalled.reset();
}

TEST_F(CameraRoutes, ARestreamerOutOfReachClosesTheDevicesSocketAndIsLoggedWithItsKey) {
  std::mutex mutex;
  std::vector<std::string> warned;
  const log::Listener listener([&](log::Level level, std::string_view line) {
    const std::lock_guard lock(mutex);
    if (level == log::Level::Warn) warned.emplace_back(line);
  });
  must(hub.live_streams.set_live_ready("door", "http://127.0.0.1:1"));
  // The device's own handshake succeeds although the restreamer cannot be reached, so the failure
  // shows only at the first receive.
  auto device = must(open_socket("door", ticket_for("door")));
  EXPECT_FALSE(device->receive(10s));

  const std::lock_guard lock(mutex);
  EXPECT_THAT(warned, testing::Contains(testing::StartsWith("could not reach the restreamer for door: ")));
}

/// A paired device's side of the live view: its client for the master, pinned to the master's certificate,
/// and the relay that carries its web view's socket.
class CameraRelay : public CameraRoutes {
 protected:
  std::shared_ptr<lan::MasterClient> master =
      std::make_shared<lan::MasterClient>(lan::MasterAccess{.base_url = "https://" + authority,
                                                            .device_id = till.device_id,
                                                            .device_token = till.device_token,
                                                            .cert_sha256 = identity.fingerprint});

  /// The web view's address of the relay for the key, and the relay that serves it.
  std::string relay_for(const std::string& key) {
    // The ticket is optional inside a result: an error means the call failed, and an empty value
    // means the camera is not ready. value_or lets the helper go on after the failed check instead
    // of throwing.
    const auto ticket = must(master->fetch_camera_stream_ticket(key));
    EXPECT_TRUE(ticket);
    // The relay answers on this one path only, so the address given to the viewer must carry the
    // same escaped key.
    const auto path = "/v1/camera-stream/" + net::percent_encode(key) + "/ws";
    const auto port =
        must(lan::start_camera_relay(master, master->camera_socket_url(key, ticket.value_or("")), path));
    return fmt::format("ws://127.0.0.1:{}{}", port, path);
  }

  static Result<std::unique_ptr<net::WebSocket>> open_local(const std::string& url) {
    // The address is plain ws, so no certificate is checked and the trust setting has no effect
    // here.
    return net::WebSocket::connect(url, {}, net::Trust::system_roots(), 10s);
  }

  std::vector<std::string> warnings() {
    // A copy is returned under the lock, as the listener may add a line from another thread at any
    // moment.
    const std::lock_guard lock(mutex_);
    return warned_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> warned_;
  // Declared last, so it starts after the mutex and the list exist and stops before they are
  // destroyed.
  const log::Listener listener_{[this](log::Level level, std::string_view line) {
    const std::lock_guard lock(mutex_);
    if (level == log::Level::Warn) warned_.emplace_back(line);
  }};
};

TEST_F(CameraRelay, TheDeviceAsksForATicketTradesOffersAndGetsASocketAddressWithItsKeyInOnePiece) {
  RestreamerStandIn restreamer;
  const std::string key = "back/door?x&y";
  // An unprepared camera is a successful call with no ticket, unlike the offer further down, which
  // fails.
  EXPECT_EQ(must(master->fetch_camera_stream_ticket(key)), std::nullopt);
  must(hub.live_streams.set_live_ready(key, restreamer.base_url()));
  const auto ticket = must(master->fetch_camera_stream_ticket(key));
  ASSERT_TRUE(ticket);
  EXPECT_EQ(master->camera_socket_url(key, *ticket),
            fmt::format("wss://{}/v1/camera-stream/back%2Fdoor%3Fx%26y/ws?ticket={}", authority, *ticket));

  EXPECT_EQ(must(master->post_camera_offer(key, "v=0 offer")), "v=0 answer");
  EXPECT_EQ(restreamer.next_request(), "POST /api/webrtc?src=back%2Fdoor%3Fx%26y");
  EXPECT_EQ(restreamer.offer, "v=0 offer");
  EXPECT_EQ(restreamer.offer_type, "application/sdp");
  EXPECT_FALSE(master->post_camera_offer("unprepared", "v=0"));

  // A device the master does not know is refused.
  lan::MasterClient stranger({.base_url = "https://" + authority,
                              .device_id = "stranger",
                              .device_token = "x",
                              .cert_sha256 = identity.fingerprint});
  EXPECT_FALSE(stranger.fetch_camera_stream_ticket(key));
}

TEST_F(CameraRelay, TheLoopbackRelayCarriesBothWaysByteForByteAndServesOneViewerOnly) {
  RestreamerStandIn restreamer;
  const std::string key = "patio/1";
  must(hub.live_streams.set_live_ready(key, restreamer.base_url()));
  const auto address = relay_for(key);
  EXPECT_THAT(address, testing::StartsWith("ws://127.0.0.1:"));
  EXPECT_THAT(address, testing::EndsWith("/v1/camera-stream/patio%2F1/ws"));

  auto viewer = must(open_local(address));
  expect_what_the_restreamer_sends(*viewer, restreamer);

  // Nobody else is served on the port while the relay runs.
  EXPECT_FALSE(open_local(address));
  must(viewer->send(R"({"type":"mse","value":"avc1.640029"})"));
  // The viewer's close has to travel through the relay and the master before the restreamer sees
  // its socket dropped, which is what the next check waits for.
  viewer->close();
  EXPECT_THAT(restreamer.heard_when_dropped(),
              testing::ElementsAre(R"(text {"type":"mse","value":"avc1.640029"})"));
  // The port closes some time after the viewer leaves, so this is polled rather than checked once.
  EXPECT_TRUE(eventually([&] { return !open_local(address); }));
}

TEST_F(CameraRelay, AnythingButTheCamerasSocketEndsTheRelayAndASpentTicketDropsTheViewer) {
  RestreamerStandIn restreamer;
  must(hub.live_streams.set_live_ready("door", restreamer.base_url()));

  // Another path first: the relay ends without reaching the master, whose ticket stays unspent.
  const auto address = relay_for("door");
  // Same port, but with the path of another camera, "yard".
  const auto elsewhere = address.substr(0, address.find("/v1/")) + "/v1/camera-stream/yard/ws";
  EXPECT_FALSE(open_local(elsewhere));
  // The one wrong request ended the relay for good, so even the right path is no longer served.
  EXPECT_TRUE(eventually([&] { return !open_local(address); }));
  EXPECT_THAT(warnings(), testing::Contains(testing::StartsWith("camera relay handshake failed: ")));

  // Nobody comes: the port closes, and nothing is logged for it.
  const auto warned = warnings().size();
  const auto unspent = must(master->fetch_camera_stream_ticket("door"));
  // The 50ms at the end limits how long the relay waits for a viewer, so the test can see the port
  // close soon.
  const auto idle_port = must(lan::start_camera_relay(
      master, master->camera_socket_url("door", unspent.value_or("")), "/v1/camera-stream/door/ws", 50ms));
  EXPECT_TRUE(eventually(
      [&] { return !open_local(fmt::format("ws://127.0.0.1:{}/v1/camera-stream/door/ws", idle_port)); }));
  EXPECT_EQ(warnings().size(), warned);

  // A ticket already spent: the web view's own handshake succeeds, then its socket is dropped.
  const auto ticket = must(master->fetch_camera_stream_ticket("door"));
  ASSERT_TRUE(ticket);
  const auto upstream = master->camera_socket_url("door", *ticket);
  // Opening the master's socket directly spends the ticket, and the relay is then started with the
  // very same address.
  EXPECT_TRUE(must(master->open_camera_socket(upstream)));
  const auto port = must(lan::start_camera_relay(master, upstream, "/v1/camera-stream/door/ws"));
  auto viewer = must(open_local(fmt::format("ws://127.0.0.1:{}/v1/camera-stream/door/ws", port)));
  // The local handshake does not depend on the master's answer, so the viewer learns of the spent
  // ticket only when its receive fails.
  EXPECT_FALSE(viewer->receive(10s));
  EXPECT_THAT(warnings(),
              testing::Contains(testing::StartsWith("camera relay could not reach the master: ")));
}

TEST(RestreamerSocketUrl, MakesTheFirstHttpAWebSocketSchemeAndEscapesTheKey) {
  // "http" becomes "ws" and the space becomes %20, where a form encoding would have used "+".
  EXPECT_EQ(lan::restreamer_socket_url("http://127.0.0.1:11984", "a b"),
            "ws://127.0.0.1:11984/api/ws?src=a%20b");
  // The "s" of https is kept, which gives wss, so a secure base stays secure.
  EXPECT_EQ(lan::restreamer_socket_url("https://cams.local", "x"), "wss://cams.local/api/ws?src=x");
  // A base that is already ws passes through as it is, and only the key is escaped.
  EXPECT_EQ(lan::restreamer_socket_url("ws://127.0.0.1:1", "x&y"), "ws://127.0.0.1:1/api/ws?src=x%26y");
}

}  // namespace
}  // namespace tessaron::test
