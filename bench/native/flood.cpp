#include "flood.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <random>
#include <thread>

#include "base/crypto.h"
#include "base/ids.h"
#include "base/text.h"
#include "child.h"
#include "media/film_store.h"
#include "model/pairing.h"
#include "model/stream.h"
#include "net/http_client.h"
#include "net/websocket.h"
#include "network.h"
#include "report.h"

namespace tessaron::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto selling_time = 15s;
constexpr std::size_t film_readers = 100;

/// The guest's addresses: the loopback network has them all without any setting.
const std::vector<std::string> guest_addresses{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};

// The guest's side.

/// One TCP connection from a chosen address, with or without TLS on it.
class Connection {
 public:
  Connection(const std::string& from, u16 port, SSL_CTX* tls) {
    const timeval patience{.tv_sec = 2, .tv_usec = 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    // A reader that takes nothing: what it is sent stays in the master's buffers, not in its own.
    const int small = 4096;
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}};
    ::inet_pton(AF_INET, from.c_str(), &address.sin_addr);
    const auto* named = reinterpret_cast<const sockaddr*>(&address);
    open_ = ::bind(socket_, named, sizeof address) == 0;
    address.sin_port = htons(port);
    open_ = open_ && ::connect(socket_, named, sizeof address) == 0;
    if (open_ && tls) {
      tls_ = SSL_new(tls);
      SSL_set_fd(tls_, socket_);
      open_ = SSL_connect(tls_) == 1;
    }
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (tls_) SSL_free(tls_);
    ::close(socket_);
  }

  int socket() const { return socket_; }
  bool is_open() const { return open_; }

  bool send(std::string_view bytes) {
    if (tls_) return SSL_write(tls_, bytes.data(), static_cast<int>(bytes.size())) > 0;
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  /// What comes until the end of a response's head; empty if the master closes first.
  std::string receive_head() {
    std::string head;
    char byte = 0;
    while (!head.ends_with("\r\n\r\n") && SSL_read(tls_, &byte, 1) == 1) head += byte;
    return head.ends_with("\r\n\r\n") ? head : "";
  }

 private:
  const int socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool open_ = false;
  SSL* tls_ = nullptr;
};

/// What a guest does with one of the connections that it holds.
enum class Holding {
  Silent,     ///< Opens it and says nothing: a TLS handshake that never begins.
  Started,    ///< Begins a TLS handshake and stops.
  Trickling,  ///< Finishes the handshake, then sends its request's head a line every five seconds.
};

struct Counts {
  std::atomic<u64> opened = 0;
  std::atomic<u64> cut = 0;
};

/// Holds `each` connections from `address` until `stop` appears, opening again at once each that the master
/// cuts off.
void hold(const std::string& address, u16 port, std::size_t each, bool idle, const fs::path& stop,
          SSL_CTX* tls, Counts& counts) {
  struct Held {
    std::unique_ptr<Connection> connection;
    Holding holding = Holding::Silent;
    Stopwatch::time_point next_line;
  };
  std::vector<Held> held(each);
  for (std::size_t index = 0; index < each; ++index)
    held[index].holding = idle ? Holding::Silent : static_cast<Holding>(index % 3);
  std::vector<pollfd> watched(each);
  for (auto checked = Stopwatch::now();;) {
    if (Stopwatch::now() >= checked) {
      if (fs::exists(stop)) return;
      checked = Stopwatch::now() + 200ms;
    }
    for (auto& one : held) {
      if (one.connection) continue;
      ++counts.opened;
      one.connection =
          std::make_unique<Connection>(address, port, one.holding == Holding::Trickling ? tls : nullptr);
      if (one.holding == Holding::Started) one.connection->send("\x16\x03\x01\x02\x00\x01");
      if (one.holding == Holding::Trickling) one.connection->send("GET /v1/snapshot HTTP/1.1\r\n");
      one.next_line = Stopwatch::now() + 5s;
    }
    for (std::size_t index = 0; index < each; ++index)
      watched[index] = {.fd = held[index].connection->socket(), .events = POLLRDHUP, .revents = 0};
    ::poll(watched.data(), watched.size(), 100);
    const auto now = Stopwatch::now();
    for (std::size_t index = 0; index < each; ++index) {
      auto& one = held[index];
      if (!one.connection->is_open() || (watched[index].revents & (POLLRDHUP | POLLHUP | POLLERR))) {
        ++counts.cut;
        one.connection.reset();
      } else if (one.holding == Holding::Trickling && now >= one.next_line) {
        one.connection->send("X-Padding: one more line of the head\r\n");
        one.next_line = now + 5s;
      }
    }
  }
}

/// Asks for the first 8 MiB of the film `films` times over its own connections, reads each answer's head and
/// nothing more.
void ask_and_read_nothing(u16 port, const std::string& sha, const std::string& token, SSL_CTX* tls,
                          Counts& counts, std::vector<std::unique_ptr<Connection>>& asking) {
  for (std::size_t number = 0; number < film_readers; ++number) {
    auto& connection = asking.emplace_back(std::make_unique<Connection>("127.0.0.1", port, tls));
    ++counts.opened;
    connection->send(
        fmt::format("GET /v1/media/{} HTTP/1.1\r\nHost: master\r\nAuthorization: Bearer {}\r\n"
                    "Range: bytes=0-{}\r\n\r\n",
                    sha, token, media::largest_film_piece_bytes - 1));
    if (!connection->receive_head().starts_with("HTTP/1.1 206")) ++counts.cut;
  }
}

// The master's side.

/// A terminal paired over the master's `POST /v1/pair` that sends each command on a connection of its own, as
/// one does whose kept connection has closed, pinned to the master's certificate.
class WireTerminal {
 public:
  WireTerminal(const std::string& code, std::string role = "terminal") {
    const PairRequest asked{
        .code = code, .device_name = new_id(), .role = std::move(role), .app_version = "0.1.0"};
    const auto answer = must(net::HttpClient(net::Trust::any_certificate())
                                 .send({.method = "POST",
                                        .url = base_ + "/v1/pair",
                                        .headers = {{"content-type", "application/json"}},
                                        .body = json::to_text(asked),
                                        .fresh_connection = true}));
    paired_ = must(json::from_text<PairResponse>(answer.body));
    http_ = std::make_unique<net::HttpClient>(net::Trust::pinned(paired_.cert_sha256.value_or("")));
  }

  const std::string& token() const { return paired_.device_token; }

  engine::Events send(const Command& command) const {
    const auto sent = must(http_->send(
        {.method = "POST",
         .url = base_ + "/v1/commands",
         .headers = {{"authorization", "Bearer " + token()}, {"content-type", "application/json"}},
         .body = json::to_text(command),
         .timeout = 10s,
         .fresh_connection = true}));
    if (sent.status != 200)
      throw std::runtime_error(fmt::format("{} answered {} {}", command.type, sent.status, sent.body));
    return must(json::from_value<engine::Events>(must(json::parse(sent.body))["events"]));
  }

  /// Opens a new event stream and waits for its hello.
  void reconnect() const {
    auto socket = must(net::WebSocket::connect(fmt::format("wss://127.0.0.1:{}/v1/stream", lan_port()),
                                               {{"authorization", "Bearer " + token()}},
                                               net::Trust::pinned(paired_.cert_sha256.value_or("")), 10s));
    must(socket->send(json::to_text(ClientHello{.type = "hello", .last_epoch = 0, .last_seq = 0})));
    if (!must(socket->receive(10s))) throw std::runtime_error("the stream said nothing");
  }

 private:
  const std::string base_ = fmt::format("https://127.0.0.1:{}", lan_port());
  PairResponse paired_;
  std::unique_ptr<net::HttpClient> http_;
};

double cpu_seconds() {
  rusage used{};
  ::getrusage(RUSAGE_SELF, &used);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
  };
  return seconds(used.ru_utime) + seconds(used.ru_stime);
}

/// Sales one after another, with a pause of 50 ms between them, and what the process spent meanwhile in
/// cores. A sale that fails, because a command found no connection, is counted apart.
struct Selling {
  Samples sales;
  int failed = 0;
  std::string failure;
  double cores = 0;
};

Selling sell_for(Till& till) {
  Selling selling;
  const auto start = Stopwatch::now();
  const double spent = cpu_seconds();
  while (Stopwatch::now() < start + selling_time) {
    const auto began = Stopwatch::now();
    try {
      till.sell(false);
      selling.sales.add(ms_since(began));
    } catch (const std::exception& failure) {
      ++selling.failed;
      selling.failure = failure.what();
    }
    std::this_thread::sleep_for(50ms);
  }
  selling.cores = (cpu_seconds() - spent) / (ms_since(start) / 1000);
  return selling;
}

/// The row of those sales, which misses its target when any failed.
void report_sales(std::string_view what, const Selling& selling, std::string_view more) {
  const bool any = selling.sales.size() > 0;
  const auto detail =
      fmt::format("{} sales, median {:.1f} ms, worst {:.1f} ms; the master's process {:.2f} cores{}",
                  selling.sales.size(), any ? selling.sales.median() : 0,
                  any ? selling.sales.percentile(100) : 0, selling.cores, more);
  if (selling.failed == 0) return report(what, selling.sales.percentile(99), "ms", 100, detail);
  fmt::print("| {} | {} of {} sales failed ({}; the last failure: {}) | 100 ms | **missed** |\n", what,
             selling.failed, selling.failed + static_cast<int>(selling.sales.size()), detail,
             trim(selling.failure));
  std::fflush(stdout);
}

/// How long `work` took, or why it failed.
std::string took(const std::function<void()>& work) {
  const auto start = Stopwatch::now();
  try {
    work();
  } catch (const std::exception& failure) {
    return fmt::format("failed ({})", trim(failure.what()));
  }
  return fmt::format("in {:.1f} ms", ms_since(start));
}

/// Runs the guest until `work` has been done beside it, and answers what it told.
std::string beside_a_guest(const fs::path& directory, std::vector<std::string> arguments,
                           const std::function<void()>& work) {
  fs::remove_all(directory);
  fs::create_directories(directory);
  arguments.insert(arguments.begin(), "guest");
  Child guest(directory, std::move(arguments));
  while (!fs::exists(directory / "ready")) {
    if (guest.ended()) throw std::runtime_error("the guest ended " + guest.ending());
    std::this_thread::sleep_for(20ms);
  }
  work();
  must(write_file_atomically(directory / "stop", ""));
  const auto told = trim(guest.finish());
  // The master forgets within a second that the guest's addresses were pushing out their own connections.
  std::this_thread::sleep_for(2s);
  return std::string(split(told, '\n').back());
}

}  // namespace

void run_guest(const fs::path& directory, const std::vector<std::string>& arguments) {
  // The guest is a machine of its own: here it takes only what the master leaves.
  ::nice(19);
  // What the master has closed fails to write, rather than ending the guest.
  std::signal(SIGPIPE, SIG_IGN);
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);
  const auto& what = arguments.at(0);
  const auto port = static_cast<u16>(std::stoi(arguments.at(1)));
  SSL_CTX* const tls = SSL_CTX_new(TLS_client_method());
  Counts counts;
  std::vector<std::unique_ptr<Connection>> asking;
  std::vector<std::jthread> holding;
  if (what == "films") {
    ask_and_read_nothing(port, arguments.at(2), arguments.at(3), tls, counts, asking);
  } else {
    const bool idle = what == "idle";
    const std::size_t each = idle ? 2000 / guest_addresses.size() : 128;
    for (const auto& address : guest_addresses) {
      holding.emplace_back(
          [&, address] { hold(address, port, each, idle, directory / "stop", tls, counts); });
    }
    while (counts.opened < each * guest_addresses.size()) std::this_thread::sleep_for(10ms);
  }
  must(write_file_atomically(directory / "ready", ""));
  const auto start = Stopwatch::now();
  const u64 opened_before = counts.opened;
  while (!fs::exists(directory / "stop")) std::this_thread::sleep_for(10ms);
  holding.clear();
  fmt::print("{} {} {:.3f}\n", counts.opened - opened_before, counts.cut, ms_since(start) / 1000);
  asking.clear();
  SSL_CTX_free(tls);
}

void measure_flood(const fs::path& venue) {
  Device master(venue);
  Till owner(master);
  owner.open_register();
  switch_network(master, owner, true);
  const WireTerminal terminal(pairing_code(master, owner));
  Till till(master, [&](const Command& command) { return terminal.send(command); });
  const auto root = fs::path("/dev/shm") / fmt::format("guest-{}", getpid());
  const ScopeExit remove_root([&] { fs::remove_all(root); });
  const auto port = std::to_string(lan_port());

  report_sales("a whole sale of a terminal that opens a connection for each command, 99th percentile",
               sell_for(till), "");

  const std::pair<std::string_view, std::string_view> guests[] = {
      {"flood", "four addresses hold 128 slow or silent connections each"},
      {"idle", "2,000 idle sockets are held"}};
  for (const auto& [kind, what] : guests) {
    Selling selling;
    std::string reconnecting;
    std::string pairing;
    const auto told = beside_a_guest(root / kind, {std::string(kind), port}, [&] {
      selling = sell_for(till);
      reconnecting = took([&] { terminal.reconnect(); });
      pairing = took([&] { const WireTerminal newcomer(pairing_code(master, owner), "kds"); });
    });
    const auto figures = split(told, ' ');
    if (figures.size() != 3) throw std::runtime_error("the guest said " + told);
    const double seconds = std::stod(std::string(figures[2]));
    report_sales(fmt::format("the same while {}, 99th percentile", what), selling,
                 fmt::format("; the guest opened {:.0f} connections a second; a new event stream said hello "
                             "{}, a device paired {}",
                             std::stod(std::string(figures[0])) / seconds, reconnecting, pairing));
  }

  // A film larger than a piece, of random bytes, as a skin brings one.
  std::string film(20 << 20, '\0');
  std::mt19937_64 random{11};
  for (std::size_t at = 0; at + 8 <= film.size(); at += 8) {
    const u64 word = random();
    std::memcpy(film.data() + at, &word, 8);
  }
  const auto sha = sha256_hex(film);
  const auto films = media::film_folder(venue);
  must(make_directories(films));
  must(write_file_atomically(films / sha, film));
  const ScopeExit remove_film([&] { fs::remove(films / sha); });
  const WireTerminal kiosk(pairing_code(master, owner), "kiosk");
  malloc_trim(0);
  const double before_mb = memory_mb("VmRSS");
  double during_mb = 0;
  const auto told = beside_a_guest(root / "films", {"films", port, sha, kiosk.token()}, [&] {
    during_mb = memory_mb("VmRSS");
    std::this_thread::sleep_for(2s);
    during_mb = std::max(during_mb, memory_mb("VmRSS"));
  });
  const auto figures = split(told, ' ');
  if (figures.size() != 3 || figures[1] != "0") throw std::runtime_error("the kiosk's readers said " + told);
  report(fmt::format("the master's memory while one kiosk holds {} unread pieces of 8 MiB", film_readers),
         during_mb - before_mb, "MiB", 64,
         fmt::format("{:.1f} MiB before, {:.1f} MiB meanwhile", before_mb, during_mb));

  switch_network(master, owner, false);
  owner.close_register();
}

}  // namespace tessaron::bench
