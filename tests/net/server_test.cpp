/*
 * Runs a real server on a loopback port and talks to it over actual sockets: through the program's
 * own HTTP and WebSocket clients, through OpenSSL's client and with raw bytes. The handlers choose
 * what to do from the request's path, so a test picks a success, a throw or a broken body by the
 * URL that it asks for. One test turns the roles round and points the program's clients at a bare
 * OpenSSL server, to see which key exchange they offer first.
 */
#include "net/server.h"

#include <arpa/inet.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <future>

#include "base/scope_exit.h"
#include "base/text.h"
#include "net/http_client.h"
#include "support/support.h"

namespace tessaron::net {
namespace {

using namespace std::chrono_literals;
using test::error_of;
using test::must;
using testing::StartsWith;

// The loop ends when receive fails, as it does once the connection is gone. An empty inner value
// means only that no message came in time, so the loop waits again.
void echo_messages(WebSocket& socket) {
  while (const auto message = socket.receive(1min)) {
    if (*message && !socket.send((*message)->data)) return;
  }
}

Response route(const Request& request) {
  if (request.path == "/socket") return {.websocket = echo_messages};
  if (request.path == "/bug") throw std::logic_error("bug");
  if (request.path == "/cut") {
    return {.stream = [](BodyStream& body) -> Result<> {
      // The failure comes after part of the body was handed over, so the client must report an
      // error and not a short body.
      TRY(body.write("half"));
      return failed("the rest is missing");
    }};
  }
  if (request.path.starts_with("/sized/")) {
    // Says its length, and writes the pieces of the path.
    return {.stream = [request](BodyStream& body) -> Result<> {
              // substr(7) drops "/sized/": "/sized/ab/cd" writes "ab" and "cd", the four bytes
              // announced, while "/sized/abc" writes three and "/sized/abc/de" five.
              for (const auto piece : split(request.path.substr(7), '/')) TRY(body.write(piece));
              return {};
            },
            .stream_length = 4};
  }
  return Response::text(200, json::to_text(request.query) + request.body);
}

// A response given here is sent in place of the route's, and nullopt lets the request through. A
// request without the header passes.
std::optional<Response> screen(const Request& request) {
  if (request.header("authorization") == "Bearer bad") return Response{.status = 401};
  return std::nullopt;
}

/// Sends bytes and gives all that comes back until the server closes.
std::string exchange_raw(u16 port, std::string_view bytes) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  const ScopeExit close([&] { ::close(socket); });
  const sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  // EXPECT and not ASSERT, which returns without a value and so does not compile in a function
  // that gives a string.
  EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string answer;
  char block[1024];
  // Zero means that the server closed and -1 an error; both end the loop. A caller must therefore
  // send something after which the server closes the connection.
  for (ssize_t size; (size = ::read(socket, block, sizeof block)) > 0;)
    answer.append(block, static_cast<std::size_t>(size));
  return answer;
}

/// Whether OpenSSL's own client, speaking only `version` and offering only `suites`, completes a handshake.
bool shakes_hands(u16 port, int version, const std::string& suites) {
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  const ScopeExit free_context([&] { SSL_CTX_free(context); });
  SSL_CTX_set_min_proto_version(context, version);
  SSL_CTX_set_max_proto_version(context, version);
  // Level 0, so that the client offers whatever it is asked to, however weak.
  if (version == TLS1_3_VERSION) {
    // TLS 1.3 suites have a setter of their own; the cipher list below governs TLS 1.2 and
    // earlier.
    SSL_CTX_set_ciphersuites(context, suites.c_str());
  } else if (SSL_CTX_set_cipher_list(context, (suites + ":@SECLEVEL=0").c_str()) != 1) {
    // Reported as a failure of its own, since a mere false would pass for a refused handshake
    // where the test expects one.
    ADD_FAILURE() << "this OpenSSL does not know " << suites;
    return false;
  }
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  const ScopeExit close([&] { ::close(socket); });
  const sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
  SSL* connection = SSL_new(context);
  const ScopeExit free_connection([&] { SSL_free(connection); });
  // The descriptor stays the caller's, so SSL_free does not close it. The guards run in reverse
  // order: connection, socket, context.
  SSL_set_fd(connection, socket);
  return SSL_connect(connection) == 1;
}

// Members are built in the order of their declaration, and the later ones use the earlier: the
// fingerprint and the server need the identity, the client needs the fingerprint. Each test gets a
// fixture, and so an identity and a server, of its own.
class TlsServerTest : public testing::Test {
 protected:
  std::string url(std::string_view target, std::string_view scheme = "https") const {
    return fmt::format("{}://127.0.0.1:{}{}", scheme, server->port(), target);
  }

  TlsIdentity identity = must(make_self_signed_identity("tessaron-master"));
  std::string fingerprint = certificate_fingerprint(identity.certificate_pem).value();
  std::unique_ptr<Server> server = must(Server::start({.tls = identity, .screen = screen}, route));
  HttpClient client{Trust::pinned(fingerprint)};
};

TEST_F(TlsServerTest, AnswersAndSurvivesItsHandlers) {
  const std::string large(1 << 20, 'x');
  // In the query, %26 decodes to "&" and "+" to a space. The body is 1 MiB, which the server still
  // takes; three of them get the 413 below.
  EXPECT_EQ(must(client.send({.method = "POST", .url = url("/?a=b%26+c"), .body = large})).body,
            R"({"a":"b& c"})" + large);
  EXPECT_EQ(must(client.send({.url = url("/bug")})).status, 500);
  EXPECT_EQ(must(client.send({.url = url("/socket")})).status, 400);
  EXPECT_EQ(must(client.send({.method = "POST", .url = url("/"), .body = large + large + large})).status,
            413);
  EXPECT_FALSE(client.send({.url = url("/cut")}));
  const auto sized = must(client.send({.url = url("/sized/ab/cd")}));
  EXPECT_EQ(sized.body, "abcd");
  EXPECT_EQ(sized.headers.at("content-length"), "4");
  // A stream whose length is known goes out with content-length in place of chunks.
  EXPECT_FALSE(sized.headers.contains("transfer-encoding"));
  EXPECT_FALSE(client.send({.url = url("/sized/abc")})) << "ends short of its length";
  EXPECT_FALSE(client.send({.url = url("/sized/abc/de")})) << "goes past it";
  EXPECT_EQ(must(client.send({.url = url("/sized/a/b/cd")})).body, "abcd") << "the connection after them";
  EXPECT_EQ(must(client.send({.url = url("/")})).certificate_fingerprint, fingerprint);
}

TEST_F(TlsServerTest, OnlyThePinnedCertificateIsTrusted) {
  const auto other = Trust::pinned(std::string(64, '0'));
  // Both clients must name the wrong certificate as the reason, so that a caller can tell it from
  // a server that is merely out of reach.
  EXPECT_TRUE(is_identity_mismatch(HttpClient(other).send({.url = url("/")}).error()));
  EXPECT_TRUE(is_identity_mismatch(WebSocket::connect(url("/socket", "wss"), {}, other, 30s).error()));
  EXPECT_FALSE(HttpClient().send({.url = url("/")}));
  // A self-signed certificate chains to no root that the system knows.
  EXPECT_FALSE(WebSocket::connect(url("/socket", "wss"), {}, Trust::system_roots(), 30s));
  // Even where any certificate will do, the response carries the fingerprint of the one that was
  // shown.
  EXPECT_EQ(must(HttpClient(Trust::any_certificate()).send({.url = url("/")})).certificate_fingerprint,
            fingerprint);
}

TEST_F(TlsServerTest, TlsTwelveIsSpokenOnlyWithAnEphemeralKeyAndAnAeadCipher) {
  // The first three join an ephemeral key to an AEAD cipher. The next four have the ephemeral key
  // but a CBC cipher, AES128-GCM-SHA256 has the AEAD cipher but an RSA key exchange, and
  // AES256-SHA has neither.
  const std::pair<std::string, bool> suites[] = {
      {"ECDHE-ECDSA-AES128-GCM-SHA256", true},
      {"ECDHE-ECDSA-AES256-GCM-SHA384", true},
      {"ECDHE-ECDSA-CHACHA20-POLY1305", true},
      {"ECDHE-ECDSA-AES128-SHA", false},
      {"ECDHE-ECDSA-AES256-SHA", false},
      {"ECDHE-ECDSA-AES128-SHA256", false},
      {"ECDHE-ECDSA-AES256-SHA384", false},
      {"AES128-GCM-SHA256", false},
      {"AES256-SHA", false},
  };
  for (const auto& [suite, accepted] : suites) {
    EXPECT_EQ(shakes_hands(server->port(), TLS1_2_VERSION, suite), accepted) << suite;
  }
  // TLS 1.3 has only AEAD suites, and their names leave out the key exchange, which is agreed on
  // separately.
  for (const auto* suite :
       {"TLS_AES_128_GCM_SHA256", "TLS_AES_256_GCM_SHA384", "TLS_CHACHA20_POLY1305_SHA256"}) {
    EXPECT_TRUE(shakes_hands(server->port(), TLS1_3_VERSION, suite)) << suite;
  }
  // A suite that TLS 1.1 can carry; the GCM and SHA-256 ones need 1.2, so with them the client
  // could not even begin.
  EXPECT_FALSE(shakes_hands(server->port(), TLS1_1_VERSION, "ECDHE-ECDSA-AES128-SHA"));
}

TEST_F(TlsServerTest, AWebSocketCarriesMessagesUntilTheServerStops) {
  const auto trust = Trust::pinned(fingerprint);
  EXPECT_EQ(
      error_of(WebSocket::connect(url("/socket", "wss"), {{"authorization", "Bearer bad"}}, trust, 30s)),
      "HTTP error: 401");

  const auto socket = must(WebSocket::connect(url("/socket", "wss"), {}, trust, 30s));
  EXPECT_FALSE(must(socket->receive(1ms)));
  const auto waking = std::async([&] { socket->wake(); });
  // The wake may come before this receive or during it and must end it either way, with the same
  // empty result as a timeout.
  EXPECT_FALSE(must(socket->receive(1h)));

  // Above 65,535 bytes, so a single frame that carries it needs the 64-bit form of the length.
  const std::string large(300'000, 'x');
  must(socket->send(large));
  EXPECT_EQ(must(socket->receive(1min))->data, large);

  const auto stopping = std::async([&] { server.reset(); });
  // The server's end is an error here, unlike the empty results above.
  EXPECT_FALSE(socket->receive(1h));
}

/// A TLS server of OpenSSL's own for one connection, which takes the key exchange that its client offers
/// first, answers an empty 200 and tells which group the key exchange used.
class GroupTellingServer {
 public:
  // Listens before the thread starts, so a client can connect as soon as the constructor returns:
  // the kernel holds the connection until serve_one accepts it.
  explicit GroupTellingServer(const TlsIdentity& identity) {
    const auto pem = [](const std::string& text) {
      // The BIO reads the string in place without copying it, so the text must outlive it.
      return std::unique_ptr<BIO, decltype(&BIO_free)>(
          BIO_new_mem_buf(text.data(), static_cast<int>(text.size())), BIO_free);
    };
    X509* certificate = PEM_read_bio_X509(pem(identity.certificate_pem).get(), nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(pem(identity.private_key_pem).get(), nullptr, nullptr, nullptr);
    SSL_CTX_use_certificate(context_, certificate);
    SSL_CTX_use_PrivateKey(context_, key);
    // The context holds references of its own by now, so these two are given up.
    X509_free(certificate);
    EVP_PKEY_free(key);
    // Port 0 lets the kernel choose a free one, which getsockname then reads back.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    ::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(listening_, 1);
    ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    // Without launch::async the task could be put off until group() asks for it, and the client
    // would find nobody to shake hands with.
    group_ = std::async(std::launch::async, [this] { return serve_one(); });
  }
  // The shutdown wakes an accept that still waits because no client came. serve_one can then
  // return, and the future's destructor, which waits for it, can finish.
  ~GroupTellingServer() {
    ::shutdown(listening_, SHUT_RDWR);
    ::close(listening_);
    SSL_CTX_free(context_);
  }

  /// The short name of the group, once the connection has ended.
  std::string group() { return group_.get(); }

  u16 port = 0;

 private:
  // Failures come back as words in place of the group's name, so a failed comparison says how far
  // the connection got.
  std::string serve_one() {
    const int socket = ::accept(listening_, nullptr, nullptr);
    if (socket < 0) return "no connection";
    const ScopeExit close([&] { ::close(socket); });
    SSL* connection = SSL_new(context_);
    const ScopeExit free_connection([&] { SSL_free(connection); });
    SSL_set_fd(connection, socket);
    if (SSL_accept(connection) != 1) return "no handshake";
    const int group = SSL_get_negotiated_group(connection);
    char head[4096];
    // One read stands for the whole request, which is not parsed, since the answer is the same for
    // any.
    if (SSL_read(connection, head, sizeof head) > 0) {
      const std::string_view answer = "HTTP/1.1 200 OK\r\ncontent-length: 0\r\nconnection: close\r\n\r\n";
      SSL_write(connection, answer.data(), static_cast<int>(answer.size()));
    }
    SSL_shutdown(connection);
    return OBJ_nid2sn(group);
  }

  SSL_CTX* const context_ = SSL_CTX_new(TLS_server_method());
  const int listening_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // Its get() can be called once, and so can group().
  std::future<std::string> group_;
};

TEST(Tls, OurPeersAgreeOnAQuickKeyExchangeWhateverTheMachinePutsFirst) {
  // A machine's OpenSSL settings may put P-384 first, which takes some 0.6 ms a step: a handshake four times
  // that, on every new connection of a terminal to its master.
  const auto identity = must(make_self_signed_identity("tessaron-master"));
  const auto trust = Trust::pinned(certificate_fingerprint(identity.certificate_pem).value());
  {
    GroupTellingServer master(identity);
    EXPECT_TRUE(HttpClient(trust).send({.url = fmt::format("https://127.0.0.1:{}/", master.port)}));
    EXPECT_EQ(master.group(), "X25519");
  }
  {
    // The answer is a 200 and not the 101 that a WebSocket needs, so connect cannot succeed. Only
    // the handshake before it counts, and the result is dropped.
    GroupTellingServer master(identity);
    (void)WebSocket::connect(fmt::format("wss://127.0.0.1:{}/", master.port), {}, trust, 30s);
    EXPECT_EQ(master.group(), "X25519");
  }
}

TEST(Server, MalformedAndStalledRequestsEndOnlyTheirOwnConnection) {
  const auto server = must(Server::start({.io_timeout = 1s}, route));
  EXPECT_THAT(exchange_raw(server->port(), "\x01\x02 nonsense\r\n\r\n"), StartsWith("HTTP/1.1 400"));
  // The head never ends, so the 431 has to come from its size alone.
  EXPECT_THAT(exchange_raw(server->port(), "GET / HTTP/1.1\r\nx: " + std::string(40'000, 'x')),
              StartsWith("HTTP/1.1 431"));
  // Two of the five promised bytes arrive. After the one second of io_timeout the server closes
  // without an answer.
  EXPECT_EQ(exchange_raw(server->port(), "POST / HTTP/1.1\r\ncontent-length: 5\r\n\r\nab"), "");
  // Asks for the close that exchange_raw waits for, and shows that the server still answers after
  // the broken requests.
  EXPECT_THAT(exchange_raw(server->port(), "GET / HTTP/1.1\r\nconnection: close\r\n\r\n"),
              StartsWith("HTTP/1.1 200"));
  EXPECT_THAT(error_of(Server::start({.port = server->port()}, route)), StartsWith("Address already in use"));
}

}  // namespace
}  // namespace tessaron::net
