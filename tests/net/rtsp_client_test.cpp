/*
 * Checks the RTSP client in its two steps: an address is parsed into host, port and request
 * address, then one request is sent and one answer read. The exchanges run against scripted peers
 * on the loopback address, which reply with fixed bytes or stay silent. Helpers flatten a target
 * or an answer into one line, with the error message in its place on failure, so each table can
 * hold both outcomes.
 */
#include "net/rtsp_client.h"

#include <gmock/gmock.h>

#include "support/scripted_peer.h"
#include "support/support.h"

namespace tessaron::net {
namespace {

using namespace std::chrono_literals;
using test::error_of;
using test::must;
using test::ScriptedPeer;

std::string target_of(std::string_view address) {
  const auto target = parse_rtsp_address(address);
  if (!target) return target.error().message;
  return fmt::format("{} {} {}", target->host, target->port, target->uri);
}

/// The answer as one line: status, reason, headers and body.
std::string spelled(const Result<RtspAnswer>& answer) {
  if (!answer) return answer.error().message;
  std::string headers;
  // Headers are kept in the order they arrived, repeats included, so the comparison covers both.
  for (const auto& [name, value] : answer->headers) headers += fmt::format("[{}={}]", name, value);
  return fmt::format("{}|{}|{}|{}", answer->status, answer->reason, headers, answer->body);
}

RtspTarget local(u16 port, std::string path = "/live") {
  return {.host = "127.0.0.1", .port = port, .uri = fmt::format("rtsp://127.0.0.1:{}{}", port, path)};
}

/// A port that nothing listens on.
u16 closed_port() {
  // The peer lives only until the return, which frees its port again after the number has been
  // read.
  const ScriptedPeer gone([](std::size_t, const std::string&) { return ScriptedPeer::Reply{}; });
  return gone.port;
}

TEST(RtspAddress, IsCheckedAndWrittenWithoutItsCredentials) {
  test::expect_all(
      target_of,
      {
          {" rtsp://cam ", "cam 554 rtsp://cam/"},
          {"rtsp://cam:554/a", "cam 554 rtsp://cam/a"},
          {"rtsp://cam:0554/a?x=1#f", "cam 554 rtsp://cam/a?x=1#f"},
          {"rtsp://cam:8554/a", "cam 8554 rtsp://cam:8554/a"},
          {"rtsp://cam:+08554/a", "cam 8554 rtsp://cam:8554/a"},
          {"rtsp://admin:p@ss@w0rd@10.0.0.7:8554/Streaming/101",
           "10.0.0.7 8554 rtsp://10.0.0.7:8554/Streaming/101"},
          {"rtsp://user@cam?x", "cam 554 rtsp://cam?x"},
          {"rtsp://[fe80::1]:8554/x", "[fe80::1] 8554 rtsp://[fe80::1]:8554/x"},
          {"rtsp://[fe80::1]q/x", "[fe80::1] 554 rtsp://[fe80::1]/x"},
          {"rtsp://[fe80::1/x", "the address has an unclosed [ ]"},
          {"RTSP://cam/live", "the address must start with rtsp://"},
          {"http://cam/live", "the address must start with rtsp://"},
          {"rtsps://cam/x",
           "an rtsps:// stream cannot be checked from here — it is verified when the view is opened live"},
          {"rtsp://cam:/x", "\"\" is not a port number"},
          {"rtsp://cam:65536/x", "\"65536\" is not a port number"},
          {"rtsp://cam:-1/x", "\"-1\" is not a port number"},
          {"rtsp://cam:+/x", "\"+\" is not a port number"},
          {"rtsp://:x/x", "\"x\" is not a port number"},
          {"rtsp://:554/x", "the address names no camera"},
          {"rtsp://user:pw@/x", "the address names no camera"},
          // It goes into the request line as written, so a line break would add lines of its own.
          {"rtsp://cam/live RTSP/1.0\r\nX-Injected: 1", "the address holds a control character"},
          {"rtsp://cam/\x01", "the address holds a control character"},
      });
}

TEST(RtspExchange, SendsOneRequestAndReadsTheAnswerAsTheCameraWroteIt) {
  // Content-Length is 10 but more bytes follow. "v=0", the line break and "o=- 1" make 5 + 5
  // bytes, and the rest is not part of the body.
  ScriptedPeer camera([](std::size_t, const std::string&) {
    return ScriptedPeer::Reply{
        "RTSP/1.0 200 OK\r\nCSeq: 1\r\nContent-Type: application/sdp\r\n"
        "Content-Length: 10\r\n\r\nv=0\r\no=- 1 2 3 4 5 6 7 8 9"};
  });
  EXPECT_EQ(spelled(rtsp_exchange(local(camera.port), "DESCRIBE", 1, std::nullopt, 2s)),
            "200|OK|[CSeq=1][Content-Type=application/sdp][Content-Length=10]|v=0\r\no=- 1");
  // The request carries CSeq 2 while the peer still answers with 1, and the answer is accepted:
  // the numbers are not compared.
  EXPECT_EQ(spelled(rtsp_exchange(local(camera.port, "/a?b"), "OPTIONS", 2, "Digest username=\"a\"", 2s)),
            "200|OK|[CSeq=1][Content-Type=application/sdp][Content-Length=10]|v=0\r\no=- 1");
  const auto requests = camera.requests();
  ASSERT_EQ(requests.size(), 2u);
  // DESCRIBE asks for application/sdp. The OPTIONS request below has no Accept line and carries
  // the authorization text exactly as it was passed in.
  EXPECT_EQ(requests[0], fmt::format("DESCRIBE rtsp://127.0.0.1:{}/live RTSP/1.0\r\nCSeq: 1\r\n"
                                     "User-Agent: Tessaron\r\nAccept: application/sdp\r\n\r\n",
                                     camera.port));
  EXPECT_EQ(requests[1], fmt::format("OPTIONS rtsp://127.0.0.1:{}/a?b RTSP/1.0\r\nCSeq: 2\r\n"
                                     "User-Agent: Tessaron\r\nAuthorization: Digest username=\"a\"\r\n\r\n",
                                     camera.port));
}

TEST(RtspExchange, ReadsAnyStatusAndRefusesWhatIsNoRtspAnswer) {
  const std::string sdp = "v=0\r\ns=stream\r\n";
  // A body is read only when a usable Content-Length announces it; with none, "abc", -5 or an
  // empty value the bytes after the head are ignored. Of two lengths the first counts, so 3 leaves
  // "v=0". The length counts bytes on the wire: the two invalid ones become a replacement
  // character each, after counting. The head ends only at CR LF CR LF, so bare line feeds read as
  // no answer. A line without a colon is skipped.
  for (const auto& [answer, outcome] : std::vector<std::pair<std::string, std::string>>{
           {"RTSP/1.0 200 OK\r\n\r\n" + sdp, "200|OK||"},
           {"rtsp/1.0 401  Unauthorized \r\nWWW-Authenticate: Digest realm=\"c\"\r\n\r\n",
            "401|Unauthorized|[WWW-Authenticate=Digest realm=\"c\"]|"},
           {"RTSP/1.0 301 Moved Permanently\r\nLocation: rtsp://other/live\r\n\r\n",
            "301|Moved Permanently|[Location=rtsp://other/live]|"},
           {"RTSP/1.0 200\r\n\r\n", "200|||"},
           {"RTSP/1.0 999 Odd\r\n\r\n", "999|Odd||"},
           {"RTSP/1.0 0 Zero\r\n\r\n", "0|Zero||"},
           {"RTSP/1.0 200 OK\r\nno colon here\r\n  Session :  12345 ; timeout=60  \r\n\r\n",
            "200|OK|[Session=12345 ; timeout=60]|"},
           {"RTSP/1.0 200 OK\r\nContent-Length: abc\r\n\r\n" + sdp, "200|OK|[Content-Length=abc]|"},
           {"RTSP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n" + sdp, "200|OK|[Content-Length=-5]|"},
           {"RTSP/1.0 200 OK\r\nContent-Length:\r\n\r\n" + sdp, "200|OK|[Content-Length=]|"},
           {"RTSP/1.0 200 OK\r\ncontent-length: 3\r\nContent-Length: 9\r\n\r\n" + sdp,
            "200|OK|[content-length=3][Content-Length=9]|v=0"},
           {"RTSP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nv=\xff\xfe",
            "200|OK|[Content-Length=4]|v=\uFFFD\uFFFD"},
           // A camera that closes early leaves a short body.
           {"RTSP/1.0 200 OK\r\nContent-Length: 400\r\n\r\n" + sdp, "200|OK|[Content-Length=400]|" + sdp},
           {"HTTP/1.1 200 OK\r\n\r\n", "that host answered, but not in RTSP — check the port"},
           {"RTSP\r\n\r\n", "that host answered, but not in RTSP — check the port"},
           {" RTSP/1.0 200 OK\r\n\r\n", "that host answered, but not in RTSP — check the port"},
           {"RTSP/1.0  200 OK\r\n\r\n", "the camera's answer had no status code"},
           {"RTSP/1.0\r\n\r\n", "the camera's answer had no status code"},
           {"RTSP/1.0 70000 Big\r\n\r\n", "the camera's answer had no status code"},
           {"RTSP/1.0 200 OK\nCSeq: 1\n\n", "the camera closed the connection without answering"},
           {"RTSP/1.0 200 OK\r\n", "the camera closed the connection without answering"},
           {"", "the camera closed the connection without answering"},
       }) {
    // Each row gets a peer of its own, so no bytes carry over from one answer to the next.
    ScriptedPeer camera([&](std::size_t, const std::string&) { return ScriptedPeer::Reply{answer}; });
    EXPECT_EQ(spelled(rtsp_exchange(local(camera.port), "OPTIONS", 1, std::nullopt, 2s)), outcome) << answer;
  }
}

TEST(RtspExchange, KeepsToItsLimitsOfSizeAndTime) {
  const RtspExchangeLimits small{.most_head_bytes = 100, .most_body_bytes = 50};
  // The head never ends and is far longer than the 100 bytes allowed, so reading has to stop at
  // the limit.
  ScriptedPeer endless_head([](std::size_t, const std::string&) {
    return ScriptedPeer::Reply{"RTSP/1.0 200 OK\r\n" + std::string(3000, 'x')};
  });
  EXPECT_EQ(error_of(rtsp_exchange(local(endless_head.port), "OPTIONS", 1, std::nullopt, 2s, {}, small)),
            "the camera's answer had no end of headers");

  ScriptedPeer long_body([](std::size_t, const std::string&) {
    return ScriptedPeer::Reply{"RTSP/1.0 200 OK\r\nContent-Length: 1000000\r\n\r\n" + std::string(5000, 'v')};
  });
  // A body over the limit is cut to 50 bytes and still counts as a success, whereas a head that is
  // too long is an error.
  EXPECT_EQ(must(rtsp_exchange(local(long_body.port), "OPTIONS", 1, std::nullopt, 2s, {}, small)).body,
            std::string(50, 'v'));
  // Under the default limits all 5000 bytes that arrived are returned, although the header
  // promised a million.
  EXPECT_EQ(must(rtsp_exchange(local(long_body.port), "OPTIONS", 1, std::nullopt, 2s)).body.size(), 5000u);

  ScriptedPeer silent([](std::size_t, const std::string&) { return ScriptedPeer::Reply{.silent = true}; });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(error_of(rtsp_exchange(local(silent.port), "OPTIONS", 1, std::nullopt, 300ms)),
            "timed out — the camera did not answer");
  // The bound is much wider than the 300 ms timeout, which leaves room for a slow machine but
  // still catches a timeout that is not applied.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);

  std::stop_source stop;
  // The stop is requested before the exchange starts, so the result has to be "stopping" and not
  // the timeout message.
  stop.request_stop();
  EXPECT_EQ(error_of(rtsp_exchange(local(silent.port), "OPTIONS", 1, std::nullopt, 5s, stop.get_token())),
            "stopping");
}

TEST(RtspExchange, SaysWhyNoConnectionCame) {
  const auto port = closed_port();
  EXPECT_EQ(error_of(rtsp_exchange(local(port), "OPTIONS", 1, std::nullopt, 2s)),
            fmt::format("nothing is listening on 127.0.0.1:{} — check the port, and that the camera has RTSP "
                        "switched on",
                        port));
  // Only the address is compared, because the wording depends on whether the machine has an IPv6
  // loopback. The brackets must survive into the message.
  EXPECT_THAT(error_of(rtsp_exchange({.host = "[::1]", .port = port, .uri = "rtsp://[::1]/"}, "OPTIONS", 1,
                                     std::nullopt, 2s)),
              testing::HasSubstr(fmt::format("[::1]:{}", port)));
  // These texts are tested without a connection. A timeout leaves out the port and the system's
  // reason; the general case includes both.
  for (const auto& [failure, text] : std::vector<std::pair<ConnectFailure, std::string>>{
           {ConnectFailure::TimedOut, "[fe80::1] did not answer"},
           {ConnectFailure::Other, "could not reach [fe80::1]:8554 — Network is unreachable"},
       }) {
    EXPECT_EQ(describe_rtsp_connect_error(failure, "Network is unreachable", "[fe80::1]", 8554), text);
  }
}

}  // namespace
}  // namespace tessaron::net
