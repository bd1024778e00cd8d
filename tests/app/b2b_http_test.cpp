/*
 * Sends requests through the `b2b_http` command and watches where they end up. A local TLS server
 * plays the service and records what arrives, while the other mapped hosts lead to a port that
 * only counts connections. A refusal that came too late would therefore show as a count above
 * zero. The fixture has to reopen the application, since the host routes and the trusted
 * certificate are given when it is opened.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

#include "app/email_transport.h"
#include "base/log.h"
#include "net/server.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

/// A port on the loopback that counts the connections made to it and closes each at once.
class CountingPort {
 public:
  CountingPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free one; `getsockname` then writes the chosen port back into
    // `address`.
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(socket_, 16) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("no loopback port");
    }
    port = ntohs(address.sin_port);
    listener_ = std::jthread([this] {
      while (true) {
        const int connection = ::accept(socket_, nullptr, nullptr);
        // `accept` fails once the destructor shuts the socket down, and that ends the thread.
        if (connection < 0) return;
        // Counted before the close, so a client that has seen its connection closed finds it in
        // the count.
        ++connections;
        ::close(connection);
      }
    });
  }
  // On Linux the shutdown wakes the blocked `accept`, which closing alone need not do. The thread
  // is joined after this body, when `listener_` is destroyed.
  ~CountingPort() {
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
  }

  u16 port = 0;
  std::atomic<int> connections = 0;

 private:
  int socket_ = -1;
  // Declared last, so it is joined before the counter that its thread writes is destroyed.
  std::jthread listener_;
};

/// A device whose requests to the revenue service's hosts, and to a few others, go to local ports.
class RevenueServiceRelay : public AppTest {
 protected:
  // The server's own certificate is installed as the authority, so the TLS connection to the local
  // service can be verified. The hosts that must be refused are routed too, so that a request let
  // through by mistake reaches the counter and not the network.
  RevenueServiceRelay() {
    const auto authority = home / "authority.pem";
    must(write_file_atomically(authority, identity.certificate_pem));
    must(reopen({.loopback_hosts = {{"services.rs.ge", service->port()},
                                    {"eapi.rs.ge", counted.port},
                                    {"example.com", counted.port},
                                    {"services.rs.ge.example.com", counted.port}},
                 .authority_file = authority.string()}));
    invoke("setup_master");
  }

  // The old application is destroyed before another opens the same data directory. `start` reports
  // through a callback, so the promise makes this wait for the outcome. If opening fails,
  // `application` stays empty.
  Result<> reopen(app::OutsideReach reach) {
    application.reset();
    auto secrets = platform::encrypted_file_secrets(data_directory / "secrets.bin", home / "secrets.key");
    application = TRY(app::Application::open(shell, {.data_directory = data_directory,
                                                     .downloads_directory = downloads,
                                                     .secrets = std::move(secrets),
                                                     .clock = clock,
                                                     .outside_reach = std::move(reach)}));
    std::promise<Result<>> started;
    application->start([&](Result<> outcome) { started.set_value(std::move(outcome)); });
    return started.get_future().get();
  }

  // Doubled braces are literal ones to `fmt`. The URL is inserted without JSON escaping, so it
  // must hold no quote or backslash. The body carries a password that the test later looks for in
  // the log.
  static std::string relay(std::string_view url) {
    return fmt::format(
        R"({{"request":{{"url":"{}","method":"post","headers":[["Content-Type","text/xml; charset=utf-8"],)"
        R"(["SOAPAction","http://tempuri.org/chek_service_user"]],)"
        R"("body":"<soap:Envelope><su>venue:205000000</su><sp>s3cret-Pa55</sp></soap:Envelope>"}}}})",
        url);
  }

  // Comes before `service`, which is started with it. The mutex and the list also precede the
  // server, so they outlive the handler that uses them.
  const net::TlsIdentity identity = must(net::make_self_signed_identity("services.rs.ge"));
  std::mutex mutex;
  std::vector<std::string> arrived;
  std::unique_ptr<net::Server> service =
      must(net::Server::start({.tls = identity}, [this](const net::Request& request) {
        const std::lock_guard lock(mutex);
        arrived.push_back(fmt::format("{} {} {} {}", request.method, request.path,
                                      request.header("soapaction"), request.body));
        return net::Response::text(200, "<chek_service_userResult>true</chek_service_userResult>");
      }));
  CountingPort counted;
};

TEST_F(RevenueServiceRelay, CarriesTheClientsRequestToTheServiceAndNothingElseAnywhere) {
  std::string log_text;
  const log::Listener listener(
      [&](log::Level, std::string_view line) { log_text += std::string(line) + "\n"; });

  // Mixed case in the host and an explicit port do not stop the request: the host is matched
  // without regard to case, and the route supplies the real port.
  const auto answer =
      invoke("b2b_http", relay("https://Services.RS.ge:8443/WayBillService/WayBillService.asmx"));
  EXPECT_EQ(answer["status"], 200);
  EXPECT_EQ(answer["body"], "<chek_service_userResult>true</chek_service_userResult>");
  EXPECT_THAT(answer["contentType"].string_or(), testing::StartsWith("text/plain"));
  ASSERT_EQ(arrived.size(), 1u);
  EXPECT_EQ(arrived[0],
            "POST /WayBillService/WayBillService.asmx http://tempuri.org/chek_service_user "
            "<soap:Envelope><su>venue:205000000</su><sp>s3cret-Pa55</sp></soap:Envelope>");

  // Near misses: an allowed host over plain http, an allowed name as the start of a longer one, as
  // user info before the @ or inside the query, a bare loopback address, another scheme, and no
  // scheme.
  for (const std::string& url : std::vector<std::string>{
           "http://services.rs.ge/WayBillService/WayBillService.asmx",
           "http://eapi.rs.ge/Users/Authenticate",
           "https://example.com/Users/Authenticate",
           "https://services.rs.ge.example.com/",
           "https://services.rs.ge@example.com/",
           "https://example.com/?host=services.rs.ge",
           fmt::format("https://127.0.0.1:{}/", counted.port),
           "ftp://services.rs.ge/",
           "services.rs.ge/WayBillService",
           "",
       }) {
    EXPECT_EQ(failure("b2b_http", relay(url)), fmt::format("refused: {} is not a Revenue Service host", url));
  }
  EXPECT_EQ(counted.connections, 0);
  EXPECT_EQ(arrived.size(), 1u);

  // The one route that is allowed does connect: the refusals above were made before any connection.
  EXPECT_THAT(failure("b2b_http", relay("https://eapi.rs.ge/Users/Authenticate")),
              testing::Not(testing::StartsWith("refused")));
  // The counting port closes at once, so the TLS handshake fails. The count going from 0 to 1 also
  // shows that the counter works, without which the zero above would prove little.
  EXPECT_EQ(counted.connections, 1);

  // The listener has heard the request that succeeded, the refusals and the failed connection.
  EXPECT_THAT(log_text, testing::Not(testing::HasSubstr("s3cret-Pa55")));
}

}  // namespace
}  // namespace tessaron::test
