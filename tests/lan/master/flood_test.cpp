// A guest on the venue's network who opens more connections than the master will hold, or asks for films and
// never reads them, against a real LAN server whose deadlines are made short.

#include <arpa/inet.h>
#include <malloc.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <thread>

#include "base/crypto.h"
#include "base/scope_exit.h"
#include "lan/master/master_test.h"
#include "media/film_store.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

/// A TCP connection from one of the loopback addresses, with or without TLS on it.
class Guest {
 public:
  Guest(std::string_view from, u16 port, int receive_buffer = 0) {
    if (receive_buffer > 0)
      ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    // Nothing that the master does may leave a guest waiting on it for long.
    const timeval patience{.tv_sec = 2, .tv_usec = 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}};
    ::inet_pton(AF_INET, std::string(from).c_str(), &address.sin_addr);
    const auto* named = reinterpret_cast<const sockaddr*>(&address);
    connected_ = ::bind(socket_, named, sizeof address) == 0;
    address.sin_port = htons(port);
    connected_ = connected_ && ::connect(socket_, named, sizeof address) == 0;
  }
  Guest(const Guest&) = delete;
  Guest& operator=(const Guest&) = delete;
  ~Guest() {
    if (tls_) SSL_free(tls_);
    ::close(socket_);
  }

  bool connected() const { return connected_; }

  bool start_tls(SSL_CTX* context) {
    tls_ = SSL_new(context);
    SSL_set_fd(tls_, socket_);
    return connected_ && SSL_connect(tls_) == 1;
  }

  bool send(std::string_view bytes) {
    if (tls_) return SSL_write(tls_, bytes.data(), static_cast<int>(bytes.size())) > 0;
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  /// Up to `most` bytes; empty once the master has closed.
  std::string receive(std::size_t most) {
    std::string bytes(most, '\0');
    const auto got =
        tls_ ? SSL_read(tls_, bytes.data(), static_cast<int>(most)) : ::recv(socket_, bytes.data(), most, 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
  }

  /// Whether the master has hung up, without waiting.
  bool cut_off() const {
    pollfd watch{.fd = socket_, .events = POLLRDHUP, .revents = 0};
    return !connected_ || (::poll(&watch, 1, 0) == 1 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)));
  }

 private:
  const int socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool connected_ = false;
  SSL* tls_ = nullptr;
};

/// Holds as many connections as it is allowed from each of its addresses, each the master cuts off opened
/// again: of every three, one never begins its TLS handshake, one begins it and stops, and one finishes it
/// and sends its request's head a line at a time.
class Flood {
 public:
  Flood(u16 port, std::vector<std::string> addresses, std::size_t each)
      : port_(port), each_(each), context_(SSL_CTX_new(TLS_client_method())) {
    // What the master has closed fails to write, rather than ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    for (auto& address : addresses) threads_.emplace_back([this, address] { hold(address); });
  }
  Flood(const Flood&) = delete;
  Flood& operator=(const Flood&) = delete;
  ~Flood() {
    stop_ = true;
    threads_.clear();
    SSL_CTX_free(context_);
  }

  std::size_t opened() const { return opened_; }

 private:
  /// What a guest sends first, and then again and again.
  static constexpr std::string_view first_head_line = "GET /v1/snapshot HTTP/1.1\r\n";
  static constexpr std::string_view next_head_line = "X-Padding: a line at a time\r\n";

  void hold(const std::string& address) {
    std::vector<std::unique_ptr<Guest>> held(each_);
    std::size_t turn = 0;
    while (!stop_) {
      // A few at a time, as a guest on a busy network would manage.
      std::size_t opening = 8;
      for (std::size_t index = 0; index < held.size(); ++index) {
        auto& guest = held[index];
        if (guest && guest->cut_off()) guest.reset();
        if (!guest && opening > 0) {
          --opening;
          guest = std::make_unique<Guest>(address, port_);
          ++opened_;
          if (index % 3 == 1) guest->send("\x16\x03\x01\x02\x00\x01");
          if (index % 3 == 2 && guest->start_tls(context_)) guest->send(first_head_line);
        } else if (guest && index % 3 == 2 && turn % 5 == 0) {
          guest->send(next_head_line);
        }
      }
      ++turn;
      std::this_thread::sleep_for(20ms);
    }
  }

  const u16 port_;
  const std::size_t each_;
  SSL_CTX* const context_;
  std::atomic<bool> stop_ = false;
  std::atomic<std::size_t> opened_ = 0;
  std::vector<std::jthread> threads_;
};

class FloodTest : public MasterTest {
 protected:
  FloodTest() {
    // The same port, so that the fixture's helpers reach the bounded server.
    const auto port = server->port();
    server.reset();
    server = must(lan::LanServer::start(hub, port, identity, {.handshake = 300ms, .head = 300ms}));
  }

  /// Pairs on a connection that is not kept afterwards.
  PairResponse pair_afresh(std::string role) {
    const PairRequest asked{.code = hub.pairing.mint_pairing_code().code,
                            .device_name = "Newcomer",
                            .role = std::move(role),
                            .app_version = "0.1.0"};
    const auto paired = send_afresh("/v1/pair", "", json::to_text(asked));
    if (!paired || !paired->ok()) return {};
    return must(json::from_text<PairResponse>(paired->body));
  }

  /// On a connection of its own, as a terminal whose kept connection has closed sends it.
  Result<net::ClientResponse> send_afresh(std::string_view path, const std::string& token, std::string body) {
    net::Headers headers{{"content-type", "application/json"}};
    if (!token.empty()) headers.emplace("authorization", "Bearer " + token);
    return client.send({.method = "POST",
                        .url = fmt::format("https://{}{}", authority, path),
                        .headers = std::move(headers),
                        .body = std::move(body),
                        .timeout = 5s,
                        .fresh_connection = true});
  }
};

std::string outcome(const Result<net::ClientResponse>& sent) {
  return sent ? std::to_string(sent->status) : sent.error().message;
}

TEST_F(FloodTest, APairedTerminalStillSellsOnNewConnectionsWhileAGuestHoldsEveryConnectionItMay) {
  // No connection is kept from before: the guest may take them all.
  const auto till = pair_afresh("terminal");
  const auto order = open_order();
  Flood flood(server->port(), {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}, 128);
  // Until the guest has held the master's every connection once, and its first heads have run out of time.
  ASSERT_TRUE(eventually([&] { return flood.opened() >= 4 * 128; }));
  std::this_thread::sleep_for(500ms);

  for (const auto* item : {"soup", "wine", "beer", "mint", "soup"}) {
    const auto sold = send_afresh("/v1/commands", till.device_token,
                                  json::to_text(command("item.add", entry(order, item))));
    EXPECT_EQ(outcome(sold), "200") << item;
  }
  EXPECT_EQ(follow_from(till, 0, 0).next()["type"], "hello") << "a stream that reconnects";
  EXPECT_FALSE(pair_afresh("kds").device_token.empty()) << "pairing";
  // The master went on cutting the guest's connections at their deadlines, and the guest opening new ones.
  EXPECT_TRUE(eventually([&] { return flood.opened() >= 5 * 128; })) << flood.opened();
}

TEST_F(FloodTest, AHeadThatTricklesInIsCutOffWhateverItsPace) {
  const auto till = pair("terminal");
  SSL_CTX* const context = SSL_CTX_new(TLS_client_method());
  const ScopeExit free_context([&] { SSL_CTX_free(context); });
  Guest silent("127.0.0.2", server->port());
  Guest trickling("127.0.0.2", server->port());
  ASSERT_TRUE(trickling.start_tls(context));
  ASSERT_TRUE(
      trickling.send("GET /v1/snapshot HTTP/1.1\r\nAuthorization: Bearer " + till.device_token + "\r\n"));
  const auto deadline = Steady::now() + 10s;
  while (!trickling.cut_off() && Steady::now() < deadline) {
    trickling.send("X-Padding: a line at a time\r\n");
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(trickling.cut_off()) << "a steady trickle of header lines";
  EXPECT_TRUE(silent.cut_off()) << "a TLS handshake that never began";
}

TEST_F(FloodTest, ConnectionsThatSayNothingWaitApartUntilTheirTime) {
  const auto port = server->port();
  server.reset();
  server = must(lan::LanServer::start(hub, port, identity, {.handshake = 4s, .silent_per_address = 50}));
  const auto till = pair_afresh("terminal");
  std::vector<std::unique_ptr<Guest>> silent;
  for (int number = 0; number < 60; ++number) silent.push_back(std::make_unique<Guest>("127.0.0.2", port));
  const auto cut = [&] {
    return std::ranges::count_if(silent, [](const auto& guest) { return guest->cut_off(); });
  };
  // The longest waiting make room, and nothing else is cut that a guest would only open again at once,
  // keeping the accept queue full of it.
  EXPECT_TRUE(eventually([&] { return cut() == 10; })) << cut();
  EXPECT_TRUE(silent.front()->cut_off());
  const auto sold = send_afresh("/v1/commands", till.device_token,
                                json::to_text(command("item.add", entry(open_order(), "soup"))));
  EXPECT_EQ(outcome(sold), "200");
  EXPECT_EQ(cut(), 10);
  EXPECT_TRUE(eventually([&] { return silent.back()->cut_off(); })) << "at the handshake's deadline";
}

TEST_F(FloodTest, AnAddressThatPushesOutItsOwnConnectionsGoesUnheardForASecond) {
  const auto port = server->port();
  server.reset();
  server = must(lan::LanServer::start(hub, port, identity, {.handshake = 4s, .head = 4s}));
  const auto till = pair_afresh("terminal");
  std::vector<std::unique_ptr<Guest>> pushing;
  for (int number = 0; number < 80; ++number) {
    pushing.push_back(std::make_unique<Guest>("127.0.0.2", port));
    pushing.back()->send("\x16\x03\x01\x02\x00\x01");
  }
  ASSERT_TRUE(eventually([&] {
    return std::ranges::count_if(pushing, [](const auto& guest) { return guest->cut_off(); }) > 32;
  }));

  // Unheard: its handshake goes unanswered, where another address's is answered at once.
  SSL_CTX* const context = SSL_CTX_new(TLS_client_method());
  const ScopeExit free_context([&] { SSL_CTX_free(context); });
  Guest turned_away("127.0.0.2", port);
  Guest elsewhere("127.0.0.3", port);
  EXPECT_TRUE(elsewhere.start_tls(context));
  EXPECT_FALSE(turned_away.start_tls(context));
  const auto sold = send_afresh("/v1/commands", till.device_token,
                                json::to_text(command("item.add", entry(open_order(), "soup"))));
  EXPECT_EQ(outcome(sold), "200");
}

/// Kiosks that ask for the largest piece of a film and read none of it.
TEST_F(FloodTest, RangesThatNobodyReadsHoldNoFilmInMemory) {
  const auto kiosk = pair("kiosk");
  const auto films = folder / "films";
  hub.film_store = films;
  std::string film(media::largest_film_piece_bytes + 12345, '\0');
  std::mt19937 random(7);
  for (char& byte : film) byte = static_cast<char>(random());
  const auto sha = sha256_hex(film);
  must(make_directories(films));
  must(write_file_atomically(films / sha, film));

  const auto held = [] {
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
  };
  SSL_CTX* const context = SSL_CTX_new(TLS_client_method());
  const ScopeExit free_context([&] { SSL_CTX_free(context); });
  const auto before = held();
  constexpr int reader_count = 16;
  std::vector<std::unique_ptr<Guest>> readers;
  std::string answer;
  for (int number = 0; number < reader_count; ++number) {
    auto& reader = readers.emplace_back(std::make_unique<Guest>("127.0.0.1", server->port(), 4096));
    ASSERT_TRUE(reader->start_tls(context));
    ASSERT_TRUE(
        reader->send(fill("GET /v1/media/$ HTTP/1.1\r\nHost: m\r\nAuthorization: Bearer $\r\n"
                          "Range: bytes=12345-$\r\n\r\n",
                          sha, kiosk.device_token, film.size() - 1)));
    // Its head is there: the master is sending the piece now, as fast as the reader takes it.
    answer = reader->receive(4096);
    EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 206"));
  }
  const auto grown = held() - before;
  EXPECT_LT(grown, reader_count * (1U << 20)) << "bytes held for " << reader_count << " pieces of 8 MiB";

  // And a reader that goes on reading gets the piece whole.
  const auto piece = film.substr(12345);
  for (std::string more; answer.size() < answer.find("\r\n\r\n") + 4 + piece.size() &&
                         !(more = readers.back()->receive(1 << 16)).empty();)
    answer += more;
  EXPECT_TRUE(answer.ends_with("\r\n\r\n" + piece)) << answer.size() << " bytes";
}

}  // namespace
}  // namespace tessaron::test
