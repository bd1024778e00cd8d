/*
 * Drives the camera client over real sockets on the loopback address, for HTTP snapshots as well
 * as for RTSP probes. Scripted peers play the camera: they get each request as text, check its
 * credentials by their own calculation and answer with a challenge, a picture or a stream
 * description. The tests then look at two sides, the result handed to the caller and the requests
 * that the peer recorded, whose number shows when the client stopped. One test uses a lighttpd
 * server in place of the script where that is installed.
 */
#include "cameras/camera_client.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <thread>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/files.h"
#include "base/text.h"
#include "net/camera_auth.h"
#include "net/server.h"
#include "support/scripted_peer.h"
#include "support/support.h"

namespace tessaron::cameras {
namespace {

using namespace std::chrono_literals;
using test::error_of;
using test::must;
using test::ScriptedPeer;
using Reply = ScriptedPeer::Reply;

// The at sign, quote and colon each mean something in a URL, a quoted parameter or Basic
// credentials, so the password shows whether they are kept apart correctly.
constexpr std::string_view password = "p@ss\"w:rd";
// Starts and ends with the markers of a JPEG and holds bytes that are not valid UTF-8. The space
// after \xe0 is needed: the a behind it is a hex digit and would be read as part of the escape.
constexpr std::string_view jpeg = "\xff\xd8\xff\xe0 a still\xff\xd9";

/// The value of one header of a request as the peer got it; empty when it is missing.
std::string header_of(const std::string& request, std::string_view name) {
  // Splitting at the line feed leaves a carriage return at the end of each line, which the trim
  // below takes off. Names are compared without regard to case, and the first match wins.
  for (const auto line : split(request, '\n')) {
    const auto colon = line.find(':');
    if (colon != line.npos && ascii_lower(line.substr(0, colon)) == ascii_lower(name))
      return trim(line.substr(colon + 1));
  }
  return "";
}

std::string request_line(const std::string& request) {
  // Without a line end the search gives npos, and the whole text is returned.
  return request.substr(0, request.find("\r\n"));
}

/// Checks a Digest answer as a camera does: against the password it knows, for the method and uri it got.
bool digest_holds(const std::string& authorization, std::string_view method, std::string_view secret) {
  std::map<std::string, std::string> sent;
  // Group 1 is the name, group 2 the value as sent, and group 3 the inside of a quoted value. A
  // comma within quotes does not end the value, since the quoted form is tried first.
  static const std::regex parameter(R"re((\w+)=("((?:[^"\\]|\\.)*)"|[^,]*))re");
  // Skips the seven characters of "Digest ". The minimum keeps substr from throwing when the
  // header is shorter or missing.
  const auto text = authorization.substr(std::min<std::size_t>(7, authorization.size()));
  for (std::sregex_iterator it(text.begin(), text.end(), parameter), end; it != end; ++it) {
    const auto value = (*it)[3].matched ? (*it)[3].str() : (*it)[2].str();
    // The hash is taken over the value without its quoting, so ca\"ms has to become ca"ms before
    // it is used.
    sent[(*it)[1]] = std::regex_replace(value, std::regex(R"(\\(.))"), "$1");
  }
  // A camera that offered SHA-256 checks an answer that names it with SHA-256.
  const auto hash = sent["algorithm"] == "SHA-256" ? &sha256_hex : &md5_hex;
  const auto ha1 = hash(fmt::format("{}:{}:{}", sent["username"], sent["realm"], secret));
  const auto ha2 = hash(fmt::format("{}:{}", method, sent["uri"]));
  // With qop the nonce, the counter and the client's own nonce all enter the hash; without it the
  // older, shorter form applies. A camera and a client that chose different forms would get
  // different hashes from the same password.
  const auto expected =
      sent.contains("qop")
          ? hash(fmt::format("{}:{}:{}:{}:auth:{}", ha1, sent["nonce"], sent["nc"], sent["cnonce"], ha2))
          : hash(fmt::format("{}:{}:{}", ha1, sent["nonce"], ha2));
  return authorization.starts_with("Digest ") && sent["response"] == expected;
}

std::string http(std::string_view status, std::vector<std::string> headers, std::string_view body = "") {
  // The length is counted from the body, so a caller cannot give a reply that contradicts it.
  // Tests that need a wrong or missing length write their reply by hand.
  std::string text = fmt::format("HTTP/1.1 {}\r\n", status);
  for (const auto& header : headers) text += header + "\r\n";
  return text + fmt::format("Content-Length: {}\r\nConnection: close\r\n\r\n{}", body.size(), body);
}

/// A snapshot camera behind a password: it challenges a request without `Authorization` with `challenges`,
/// and answers one that holds up with a JPEG.
Reply snapshot_camera(const std::string& request, std::vector<std::string> challenges) {
  const auto authorization = header_of(request, "authorization");
  const auto method = request.substr(0, request.find(' '));
  // Basic is compared with the one header that the right user and password give. Everything else
  // goes to the Digest check, which also turns down an empty header.
  const bool holds = authorization.starts_with("Basic ")
                         ? authorization == "Basic " + base64(fmt::format("ana:{}", password))
                         : digest_holds(authorization, method, password);
  if (authorization.empty() || !holds) {
    // The list was passed by value, so adding the header name here does not touch the caller's
    // challenges. Each one gets a header line of its own.
    for (auto& challenge : challenges) challenge = "WWW-Authenticate: " + challenge;
    return {http("401 Unauthorized", challenges, "<h1>401</h1>")};
  }
  return {http("200 OK", {"Content-Type: image/jpeg"}, jpeg)};
}

class CameraHttp : public ::testing::Test {
 protected:
  // Hands over both clients, and the request's insecure_tls decides between them. A test passes
  // limits of its own where the defaults would make it slow or large.
  Result<CameraHttpResponse> carry(CameraHttpRequest request, CameraHttpLimits limits = {}) {
    return carry_camera_http({.verified = verified, .unverified = unverified}, request, {}, limits);
  }

  CameraHttpRequest snapshot(u16 port, std::optional<std::string> username = "ana") const {
    // The method is given in lowercase on purpose: the tests expect GET in the request line. The
    // query has to survive too, both there and in the uri of a Digest answer.
    return {.url = fmt::format("http://127.0.0.1:{}/cgi-bin/snapshot.cgi?channel=1", port),
            .method = "get",
            .headers = {{"X-Trace", "1"}},
            .username = std::move(username),
            .password = std::string(password)};
  }

  net::HttpClient verified;
  net::HttpClient unverified{net::Trust::any_certificate()};
};

TEST_F(CameraHttp, AnswersTheChallengeOnceWithDigestWhereverItStands) {
  // The first set puts Digest after Basic, the second puts an algorithm we do not answer before
  // the one we do, and the third has quoted characters in its values and no qop.
  for (const auto& challenges : std::vector<std::vector<std::string>>{
           {R"(Basic realm="cams")", R"(Digest realm="cams", nonce="abc", qop="auth,auth-int", opaque="op")"},
           // As a server that prefers SHA-256 offers it: its MD5 challenge is the one we can answer.
           {R"(Digest realm="cams", nonce="s1", algorithm=SHA-256, qop="auth")",
            R"(Digest realm="cams", nonce="m1", algorithm=MD5, qop="auth")", R"(Basic realm="cams")"},
           {R"(Digest realm="ca\"ms", nonce="n\\1")"},
       }) {
    ScriptedPeer camera(
        [&](std::size_t, const std::string& request) { return snapshot_camera(request, challenges); });
    const auto answer = must(carry(snapshot(camera.port)));
    EXPECT_EQ(json::to_text(answer),
              fmt::format(R"({{"status":200,"contentType":"image/jpeg","bodyBase64":"{}"}})", base64(jpeg)))
        << challenges.front();
    const auto requests = camera.requests();
    // One request without credentials and one with them. This stops the test when the number is
    // wrong, because the lines below index into the list.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(request_line(requests[0]), "GET /cgi-bin/snapshot.cgi?channel=1 HTTP/1.1");
    EXPECT_EQ(header_of(requests[0], "authorization"), "");
    // The caller's own headers have to be repeated on the second request, not just sent with the
    // first.
    EXPECT_EQ(header_of(requests[1], "x-trace"), "1");
    EXPECT_THAT(header_of(requests[1], "authorization"),
                testing::StartsWith(R"(Digest username="ana", realm=")"));
    EXPECT_THAT(header_of(requests[1], "authorization"),
                testing::HasSubstr(R"(uri="/cgi-bin/snapshot.cgi?channel=1")"));
  }
}

TEST_F(CameraHttp, ReturnsTheAnswerThatEndsTheExchangeWhateverItsStatus) {
  ScriptedPeer basic([](std::size_t, const std::string& request) {
    return snapshot_camera(request, {R"(Basic realm="cams")"});
  });
  EXPECT_EQ(must(carry(snapshot(basic.port))).status, 200);
  EXPECT_EQ(header_of(basic.requests().at(1), "authorization"),
            "Basic " + base64(fmt::format("ana:{}", password)));

  // A wrong password: the second 401 is the answer, and there is no third request.
  auto wrong = snapshot(basic.port);
  wrong.password = "guess";
  EXPECT_EQ(json::to_text(must(carry(wrong))),
            fmt::format(R"({{"status":401,"contentType":null,"bodyBase64":"{}"}})", base64("<h1>401</h1>")));
  // Two requests from the first exchange and two from this one. A third try with the same wrong
  // password would make it five.
  EXPECT_EQ(basic.requests().size(), 4u);

  // Without a user name, or without a challenge that we know, the 401 is the answer.
  for (auto request : {snapshot(basic.port, std::nullopt), snapshot(basic.port, "")}) {
    EXPECT_EQ(must(carry(request)).status, 401);
  }
  EXPECT_EQ(basic.requests().size(), 6u);
  ScriptedPeer negotiate([](std::size_t, const std::string& request) {
    return snapshot_camera(request, {"Negotiate", "NTLM"});
  });
  EXPECT_EQ(must(carry(snapshot(negotiate.port))).status, 401);
  EXPECT_EQ(negotiate.requests().size(), 1u);

  // A redirect is an answer: nothing follows it.
  ScriptedPeer moved([](std::size_t, const std::string&) {
    return Reply{http("302 Found", {"Location: http://127.0.0.1:1/elsewhere", "Content-Type: text/html; ü"})};
  });
  // The Content-Type of this reply holds a letter outside ASCII, and it is reported as null rather
  // than passed on.
  EXPECT_EQ(json::to_text(must(carry(snapshot(moved.port)))),
            R"({"status":302,"contentType":null,"bodyBase64":""})");
  EXPECT_EQ(moved.requests().size(), 1u);

  ScriptedPeer console(
      [](std::size_t, const std::string&) { return Reply{http("200 OK", {}, R"({"cameras":[]})")}; });
  const auto listed =
      must(carry({.url = fmt::format("http://127.0.0.1:{}/proxy/protect/api/cameras", console.port),
                  .method = "patch",
                  .headers = {{"X-API-Key", "key"}, {"Content-Type", "application/json"}},
                  .body = R"({"name":"Door"})"}));
  EXPECT_EQ(listed.content_type, std::nullopt);
  EXPECT_EQ(must(from_base64(listed.body_base64)), R"({"cameras":[]})");
  const auto request = console.requests().at(0);
  EXPECT_EQ(request_line(request), "PATCH /proxy/protect/api/cameras HTTP/1.1");
  EXPECT_EQ(header_of(request, "x-api-key"), "key");
  // The body has to follow the blank line unchanged and end the request.
  EXPECT_THAT(request, testing::EndsWith("\r\n\r\n{\"name\":\"Door\"}"));

  // A method with a space in it would break the request line apart, so it is refused by name.
  // Nothing has to listen at this address for that.
  EXPECT_EQ(error_of(carry({.url = "http://127.0.0.1:1/", .method = "BAD METHOD"})),
            "unsupported HTTP method \"BAD METHOD\"");
  for (const auto* url : {"file:///etc/passwd", "rtsp://cam/live", "cam/snap.jpg"}) {
    EXPECT_EQ(error_of(carry({.url = url, .method = "GET"})),
              "the address must start with http:// or https://")
        << url;
  }
}

TEST_F(CameraHttp, KeepsToItsLimitsOfSizeAndTime) {
  ScriptedPeer sized([](std::size_t, const std::string& request) {
    // Reads the wanted size from the path: "GET /" is five characters, so for "GET /1001 HTTP/1.1"
    // the text from there to the next space is 1001. A path that is no number gives 0.
    const auto bytes =
        static_cast<std::size_t>(parse_unsigned(request.substr(5, request.find(' ', 5) - 5)).value_or(0));
    if (request.starts_with("GET /declared"))
      return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nxx"};
    // Without a length, the end of the connection ends the body.
    return Reply{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(bytes, 'x')};
  });
  // The default and the longest timeout are the same here, so each wait further down ends after
  // about 300 ms whatever the request asks for.
  const CameraHttpLimits small{.most_body_bytes = 1000, .default_timeout = 300ms, .most_timeout = 300ms};
  const auto at = [&](std::string_view path) {
    return CameraHttpRequest{.url = fmt::format("http://127.0.0.1:{}/{}", sized.port, path), .method = "GET"};
  };
  // The limit itself is still allowed: 1000 bytes pass and 1001 do not.
  EXPECT_EQ(must(from_base64(must(carry(at("1000"), small)).body_base64)).size(), 1000u);
  EXPECT_EQ(error_of(carry(at("1001"), small)), "response is 1001 bytes — too large to read here");
  // The peer announces 5000 bytes but sends two. The message names 5000, so the refusal rests on
  // the announced length and does not wait for the body.
  EXPECT_EQ(error_of(carry(at("declared"), small)), "response is 5000 bytes — too large to read here");
  EXPECT_EQ(must(from_base64(must(carry(at("20000"))).body_base64)).size(), 20000u);
  EXPECT_EQ(json::to_text(must(carry(at("0")))), R"({"status":200,"contentType":null,"bodyBase64":""})");

  ScriptedPeer silent([](std::size_t, const std::string&) { return Reply{.silent = true}; });
  auto waiting = CameraHttpRequest{.url = fmt::format("http://127.0.0.1:{}/", silent.port), .method = "GET"};
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(error_of(carry(waiting, small)), "timed out — the console did not answer");
  // A minute is more than the longest timeout and is cut down to it. Zero, further down, must not
  // come to mean waiting without end.
  waiting.timeout_ms = 60'000;
  EXPECT_EQ(error_of(carry(waiting, small)), "timed out — the console did not answer");
  waiting.timeout_ms = 0;
  EXPECT_EQ(error_of(carry(waiting, small)), "timed out — the console did not answer");
  // Three waits of 300 ms come to about 0.9 seconds. The bound leaves room for a slow machine and
  // is still far below the minute asked for.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST_F(CameraHttp, SaysWhyNoAnswerCame) {
  const auto identity = must(net::make_self_signed_identity("camera.local"));
  const auto console = must(net::Server::start({.tls = identity}, [](const net::Request&) {
    return net::Response{.status = 200, .headers = {{"content-type", "application/json"}}, .body = "[]"};
  }));
  CameraHttpRequest request{.url = fmt::format("https://127.0.0.1:{}/api", console->port()), .method = "GET"};
  EXPECT_EQ(error_of(carry(request)),
            "could not connect — the console's certificate was rejected (it is self-signed; tick \"accept "
            "self-signed certificate\")");
  // The same request goes through once the caller accepts any certificate, so the refusal before
  // it was about the certificate and not about the server. W10= is [] in Base64.
  request.insecure_tls = true;
  EXPECT_EQ(json::to_text(must(carry(request))),
            R"({"status":200,"contentType":"application/json","bodyBase64":"W10="})");

  // The peer lives until the lambda returns, and its port number is copied out before that.
  // Afterwards nothing listens there, which is how the test gets a refused connection.
  const auto port = [] {
    const ScriptedPeer gone([](std::size_t, const std::string&) { return Reply{}; });
    return gone.port;
  }();
  EXPECT_EQ(error_of(carry({.url = fmt::format("http://127.0.0.1:{}/", port), .method = "GET"})),
            "could not connect — connection refused");

  // The kind of failure picks the sentence, and the text of the cause refines it: an unreachable
  // host is called refused when the cause says so, in any case of letters. A failure of no known
  // kind passes its cause on.
  for (const auto& [why, causes, text] : std::vector<std::tuple<net::SendFailure, std::string, std::string>>{
           {net::SendFailure::Unreachable,
            "Failed to connect: Couldn't connect to server (Connection Refused)",
            "could not connect — connection refused"},
           {net::SendFailure::Handshake, "SSL certificate problem: unable to get local issuer certificate",
            "could not connect — the console's certificate was rejected (it is self-signed; tick \"accept "
            "self-signed certificate\")"},
           {net::SendFailure::Handshake, "TLS connect error: error:0A000410",
            "could not connect — the console's "
            "certificate was rejected (it is "
            "self-signed; tick \"accept "
            "self-signed certificate\")"},
           {net::SendFailure::Unreachable, "Could not resolve host: cam.local", "could not connect"},
           {net::SendFailure::TimedOut, "Connection timed out after 8001 milliseconds",
            "timed out — the console did not answer"},
           {net::SendFailure::Other, "Recv failure: Connection reset by peer",
            "request failed: Recv failure: Connection reset by peer"},
       }) {
    EXPECT_EQ(describe_camera_http_error(why, causes), text) << causes;
  }
}

/// lighttpd serving a still behind its mod_auth: Digest offering SHA-256 before MD5 under /digest/, as it
/// does when told both, and Basic under /basic/. The user is "ana" with the password of these tests.
class LighttpdCamera {
 public:
  static constexpr const char* program = "/usr/sbin/lighttpd";

  LighttpdCamera() {
    port = test::free_port();
    for (const auto* folder : {"digest", "basic"}) {
      fs::create_directories(dir / "www" / folder);
      must(write_file_atomically(dir / "www" / folder / "snap.jpg", jpeg));
    }
    // The file holds user, realm and the MD5 of user:realm:password. A SHA-256 answer would need a
    // hash that cannot be worked out from this one, so the client has to pick the second challenge
    // to get in.
    must(write_file_atomically(dir / "htdigest",
                               fmt::format("ana:cams:{}\n", md5_hex(fmt::format("ana:cams:{}", password)))));
    // {0} is the temporary folder and {1} the port. The text goes through fmt, so a brace added to
    // the configuration itself would have to be doubled.
    must(write_file_atomically(dir / "lighttpd.conf", fmt::format(R"(server.document-root = "{0}/www"
server.bind = "127.0.0.1"
server.port = {1}
server.errorlog = "{0}/error.log"
server.modules = ("mod_auth", "mod_authn_file")
mimetype.assign = (".jpg" => "image/jpeg")
auth.backend = "htdigest"
auth.backend.htdigest.userfile = "{0}/htdigest"
auth.require = ("/digest/" => ("method" => "digest", "realm" => "cams", "require" => "valid-user",
                               "algorithm" => "SHA-256|MD5"),
                "/basic/" => ("method" => "basic", "realm" => "cams", "require" => "valid-user"))
)",
                                                                  dir.path().string(), port)));
    const auto configuration = (dir / "lighttpd.conf").string();
    // Owns the characters that the argument list points into, so it must not change or go out of
    // scope before the spawn. The list has to end with a null pointer, and -D keeps lighttpd in
    // the foreground, so the process id is that of the server itself.
    std::vector<std::string> words{program, "-D", "-f", configuration};
    std::vector<char*> arguments;
    for (auto& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&server_, program, nullptr, nullptr, arguments.data(), environ), 0);
    // Waits for the server to take connections, at most 100 times 50 ms, which is five seconds.
    // After that the constructor returns anyway, and the requests of the test fail instead.
    for (int tries = 0; tries < 100 && !listening(); ++tries) std::this_thread::sleep_for(50ms);
  }
  ~LighttpdCamera() {
    // The test for a positive id matters, since kill with 0 would signal the whole process group
    // of the tests. Waiting for the end makes sure the server is gone before its folder, a member,
    // is removed.
    if (server_ > 0 && ::kill(server_, SIGTERM) == 0) ::waitpid(server_, nullptr, 0);
  }

  std::string url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port, path); }

  test::TempDir dir;
  u16 port = 0;

 private:
  bool listening() const {
    // Each try takes a new socket, because one whose connect has failed cannot be relied on for
    // another.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
  }

  pid_t server_ = 0;
};

TEST_F(CameraHttp, ASnapshotCameraThatOffersSha256FirstTakesTheRightPassword) {
  // Comes before the camera is made, as its constructor already starts the program.
  if (!fs::exists(LighttpdCamera::program)) GTEST_SKIP() << "lighttpd is not installed";
  const LighttpdCamera camera;
  for (const auto* path : {"/digest/snap.jpg", "/basic/snap.jpg"}) {
    CameraHttpRequest request{
        .url = camera.url(path), .method = "GET", .username = "ana", .password = std::string(password)};
    EXPECT_EQ(json::to_text(must(carry(request))),
              fmt::format(R"({{"status":200,"contentType":"image/jpeg","bodyBase64":"{}"}})", base64(jpeg)))
        << path;
    request.password = "guess";
    EXPECT_EQ(must(carry(request)).status, 401) << path;
  }
}

/// An RTSP camera behind a password, as a scripted socket: 401 with `challenge` to a request without
/// credentials, the SDP of an H.264 stream to one whose answer holds.
Reply rtsp_camera(const std::string& request, const std::string& challenge) {
  // The number of the request is repeated in the reply, which is how RTSP ties the two together.
  const auto sequence = header_of(request, "cseq");
  const auto authorization = header_of(request, "authorization");
  const auto method = request.substr(0, request.find(' '));
  const bool holds = authorization.starts_with("Basic ")
                         ? authorization == "Basic " + base64(fmt::format("ana:{}", password))
                         : digest_holds(authorization, method, password);
  if (!holds) {
    return {fmt::format("RTSP/1.0 401 Unauthorized\r\nCSeq: {}\r\nWWW-Authenticate: {}\r\n\r\n", sequence,
                        challenge)};
  }
  const std::string sdp =
      "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=Stream\r\nm=video 0 RTP/AVP 96\r\n"
      "a=rtpmap:96 H264/90000\r\n";
  return {fmt::format(
      "RTSP/1.0 200 OK\r\nCSeq: {}\r\nContent-Type: application/sdp\r\nContent-Length: {}\r\n\r\n{}",
      sequence, sdp.size(), sdp)};
}

RtspRequest describe(u16 port, std::optional<std::string> username = "ana") {
  // The password stands unescaped in the URL, so there are two at signs before the path. The host
  // begins after the second one, and the tests expect the address that is sent to the camera to be
  // without user and password.
  return {.url = fmt::format("rtsp://ana:{}@127.0.0.1:{}/live", password, port),
          .method = "describe",
          .username = std::move(username),
          .password = std::string(password)};
}

// Puts an outcome on one line, so that a single comparison covers status, reason and credentials,
// or the message when there is no response. The body is reduced to whether it holds the stream
// description.
std::string probed(const Result<RtspResponse>& response) {
  if (!response) return response.error().message;
  return fmt::format("{} {} authenticated={} body={}", response->status, response->reason,
                     response->authenticated, response->body.contains("H264/90000") ? "sdp" : "none");
}

TEST(RtspProbe, AnswersTheCamerasChallengeOnceOnANewConnection) {
  for (const auto& challenge : {std::string(R"(Digest realm="cam\"s", nonce="0a4f113b")"),
                                std::string(R"(Digest realm="cams", nonce="n", qop="auth", algorithm="MD5")"),
                                std::string(R"(Basic realm="cams")")}) {
    ScriptedPeer camera(
        [&](std::size_t, const std::string& request) { return rtsp_camera(request, challenge); });
    EXPECT_EQ(probed(probe_rtsp(describe(camera.port), {})), "200 OK authenticated=true body=sdp")
        << challenge;
    const auto requests = camera.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The address that the request line and the Digest uri must both show. The hash covers this
    // uri, so a difference between the two would make the camera turn the answer down.
    const auto uri = fmt::format("rtsp://127.0.0.1:{}/live", camera.port);
    EXPECT_EQ(request_line(requests[0]), "DESCRIBE " + uri + " RTSP/1.0");
    EXPECT_EQ(header_of(requests[0], "cseq"), "1");
    EXPECT_EQ(header_of(requests[0], "authorization"), "");
    // The count goes on over the new connection rather than starting again at 1.
    EXPECT_EQ(header_of(requests[1], "cseq"), "2");
    EXPECT_EQ(header_of(requests[1], "accept"), "application/sdp");
    if (challenge.starts_with("Digest")) {
      EXPECT_THAT(header_of(requests[1], "authorization"),
                  testing::HasSubstr(fmt::format(R"(uri="{}")", uri)));
    }
    // The password stands in no request, only in its hash.
    for (const auto& request : requests) EXPECT_FALSE(request.contains(password)) << request;
  }
}

TEST(RtspProbe, ReturnsWhatTheCameraSaidAndWhetherThePasswordHeld) {
  ScriptedPeer camera([](std::size_t, const std::string& request) {
    return rtsp_camera(request, R"(Digest realm="cams", nonce="n")");
  });
  auto wrong = describe(camera.port);
  wrong.password = "guess";
  EXPECT_EQ(probed(probe_rtsp(wrong, {})), "401 Unauthorized authenticated=false body=none");
  EXPECT_EQ(camera.requests().size(), 2u);
  EXPECT_EQ(probed(probe_rtsp(describe(camera.port, std::nullopt), {})),
            "401 Unauthorized authenticated=false body=none");
  // Without a user name the challenge cannot be answered, so this probe adds one request to the
  // two before it.
  EXPECT_EQ(camera.requests().size(), 3u);

  ScriptedPeer negotiate(
      [](std::size_t, const std::string& request) { return rtsp_camera(request, "Negotiate"); });
  EXPECT_EQ(probed(probe_rtsp(describe(negotiate.port), {})),
            "401 Unauthorized authenticated=false body=none");
  EXPECT_EQ(negotiate.requests().size(), 1u);

  // A camera that asks for no password connects, but has not accepted one.
  ScriptedPeer open([](std::size_t, const std::string& request) {
    if (request.starts_with("OPTIONS"))
      return Reply{"RTSP/1.0 200 OK\r\nCSeq: 1\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY\r\n\r\n"};
    return Reply{"RTSP/1.0 302 Moved Temporarily\r\nCSeq: 1\r\nLocation: rtsp://10.0.0.8/live\r\n\r\n"};
  });
  auto options = describe(open.port);
  options.method = "OPTIONS";
  // The headers come back as a list of pairs, in the order and spelling of the camera. A status of
  // 200 leaves authenticated at false here, because no credentials were asked for or sent.
  const auto answered = must(probe_rtsp(options, {}));
  EXPECT_EQ(
      json::to_text(answered),
      R"({"status":200,"reason":"OK","headers":[["CSeq","1"],["Public","OPTIONS, DESCRIBE, SETUP, PLAY"]],)"
      R"("body":"","authenticated":false})");
  EXPECT_EQ(probed(probe_rtsp(describe(open.port), {})),
            "302 Moved Temporarily authenticated=false body=none");
  // One request for OPTIONS and one for DESCRIBE: the address in the 302 was not followed.
  EXPECT_EQ(open.requests().size(), 2u);
}

TEST(RtspProbe, RefusesWhatItCannotSendAndKeepsToItsTime) {
  ScriptedPeer camera([](std::size_t, const std::string& request) {
    return rtsp_camera(request, "Digest realm=\"cams\", nonce=\"n\"");
  });
  // The leading space in the second method is not trimmed away, although lowercase is accepted
  // elsewhere. The message quotes the method as it was given.
  for (const auto& [method, outcome] : std::vector<std::pair<std::string, std::string>>{
           {"PLAY", "unsupported RTSP method \"PLAY\""},
           {" OPTIONS", "unsupported RTSP method \" OPTIONS\""},
       }) {
    auto request = describe(camera.port);
    request.method = method;
    EXPECT_EQ(error_of(probe_rtsp(request, {})), outcome);
  }
  auto injected = describe(camera.port);
  injected.username = "ana\r\nX-Injected: 1";
  EXPECT_EQ(error_of(probe_rtsp(injected, {})), "the user name holds a control character");
  // Three probes leave a single request. The refused methods sent nothing, and the bad user name
  // matters when the challenge is answered, after the first request has gone out without it.
  EXPECT_EQ(camera.requests().size(), 1u);
  EXPECT_EQ(error_of(probe_rtsp({.url = "rtsps://127.0.0.1/live", .method = "OPTIONS"}, {})),
            "an rtsps:// stream cannot be checked from here — it is verified when the view is opened live");

  ScriptedPeer silent([](std::size_t, const std::string&) { return Reply{.silent = true}; });
  // The two values differ, so that both paths are used: the first probe names no timeout and waits
  // 200 ms, the second asks for a minute and is held to 300 ms.
  const RtspProbeLimits brief{.default_timeout = 200ms, .most_timeout = 300ms};
  auto waiting = describe(silent.port);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(error_of(probe_rtsp(waiting, {}, brief)), "timed out — the camera did not answer");
  waiting.timeout_ms = 60'000;
  EXPECT_EQ(error_of(probe_rtsp(waiting, {}, brief)), "timed out — the camera did not answer");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

}  // namespace
}  // namespace tessaron::cameras
