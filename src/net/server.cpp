#include "net/server.h"

#include <boost/beast/http/status.hpp>
#include <condition_variable>
#include <list>
#include <map>
#include <ranges>
#include <thread>

#include <sys/resource.h>

#include <boost/asio/steady_timer.hpp>

#include "base/crypto.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "net/server_connection.h"

namespace tessaron::net {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

int select_http_1_1(SSL*, const unsigned char** chosen, unsigned char* chosen_size,
                    const unsigned char* offered, unsigned offered_size, void*) {
  static constexpr unsigned char ours[] = "\x08http/1.1";
  const int outcome = SSL_select_next_proto(const_cast<unsigned char**>(chosen), chosen_size, ours,
                                            sizeof ours - 1, offered, offered_size);
  return outcome == OPENSSL_NPN_NEGOTIATED ? SSL_TLSEXT_ERR_OK : SSL_TLSEXT_ERR_ALERT_FATAL;
}

Result<asio::ssl::context> server_context(const TlsIdentity& identity) {
  asio::ssl::context context(asio::ssl::context::tls_server);
  SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
  // Under TLS 1.2, only suites with an ephemeral key and an AEAD cipher: no CBC, no SHA-1 MAC, no static key
  // exchange. TLS 1.3 has only such suites, and keeps its own list.
  if (SSL_CTX_set_cipher_list(context.native_handle(), "ECDHE+AESGCM:ECDHE+CHACHA20") != 1)
    return internal_error("this OpenSSL offers no TLS 1.2 suite with an ephemeral key and an AEAD cipher");
  SSL_CTX_set_alpn_select_cb(context.native_handle(), select_http_1_1, nullptr);
  error_code error;
  context.use_certificate_chain(asio::buffer(identity.certificate_pem), error);
  if (!error) context.use_private_key(asio::buffer(identity.private_key_pem), asio::ssl::context::pem, error);
  if (error) return failed("the certificate or its key cannot be used: {}", error.message());
  return context;
}

}  // namespace

std::string_view Request::header(std::string_view lower_case_name) const {
  const auto found = headers.find(lower_case_name);
  return found == headers.end() ? std::string_view() : found->second;
}

std::optional<std::string> Request::cookie(std::string_view name) const {
  const auto prefix = fmt::format("{}=", name);
  for (const auto entry : split(header("cookie"), ';')) {
    if (const auto pair = trim(entry); pair.starts_with(prefix)) return pair.substr(prefix.size());
  }
  return std::nullopt;
}

std::string_view reason_phrase(int status) {
  namespace http = boost::beast::http;
  if (status < 100 || status > 999) return {};
  const auto known = http::int_to_status(static_cast<unsigned>(status));
  if (known == http::status::unknown) return {};
  const auto reason = http::obsolete_reason(known);
  return {reason.data(), reason.size()};
}

bool is_websocket_upgrade(const Request& request) {
  const auto names = [&](std::string_view header, std::string_view token) {
    return std::ranges::any_of(split(request.header(header), ','),
                               [&](std::string_view entry) { return ascii_lower(trim(entry)) == token; });
  };
  return request.method == "GET" && names("connection", "upgrade") && names("upgrade", "websocket") &&
         trim(request.header("sec-websocket-version")) == "13" &&
         !trim(request.header("sec-websocket-key")).empty();
}

Response websocket_upgrade_refusal() {
  return Response::text(400, "Expected a WebSocket upgrade");
}

Response Response::json(int status, std::string body) {
  return {status, {{"content-type", "application/json"}}, std::move(body)};
}

Response Response::text(int status, std::string body) {
  return {status, {{"content-type", "text/plain; charset=utf-8"}}, std::move(body)};
}

struct Server::State {
  using Steady = std::chrono::steady_clock;

  struct Client final : ConnectionSlot {
    Client(State& server, tcp::endpoint peer) : server(server), peer(std::move(peer)) {}

    bool start_work() override {
      const std::scoped_lock lock(server.mutex);
      working = !gave_way;
      return working;
    }

    void wait_for_client() override {
      const std::scoped_lock lock(server.mutex);
      working = false;
      waiting_since = Steady::now();
    }

    void know_client() override {
      const std::scoped_lock lock(server.mutex);
      known = true;
    }

    /// Counts against the limits.
    bool is_open() const { return transport && !gave_way; }
    bool is_waiting_stranger() const { return is_open() && !known && !working; }

    State& server;
    const tcp::endpoint peer;
    std::unique_ptr<Transport> transport =
        std::make_unique<Transport>();  ///< Null once the connection has ended.
    std::jthread thread;

    // Under the server's mutex.
    bool known = false;
    bool working = false;
    bool gave_way = false;  ///< Its room went to a newer connection; it ends as soon as it notices.
    Steady::time_point waiting_since = Steady::now();
  };

  /// What the open connections hold of the limits, and from where.
  struct Room {
    std::size_t open = 0;
    std::size_t waiting_strangers = 0;
    std::map<asio::ip::address, std::size_t> open_by_peer;
    std::map<asio::ip::address, std::size_t> waiting_strangers_by_peer;
  };

  Result<> listen() {
    error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address(options.address, error), options.port);
    if (!error) acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(tcp::acceptor::max_listen_connections, error);
    if (!error) port = acceptor.local_endpoint(error).port();
    if (error) return system_failure(error.value());
    // A program that we start must not keep the port.
    ::fcntl(acceptor.native_handle(), F_SETFD, FD_CLOEXEC);
    return {};
  }

  void accept_next() {
    acceptor.async_accept([this](error_code error, tcp::socket socket) {
      try {
        if (error) throw boost::system::system_error(error);
        welcome(std::move(socket));
      } catch (const std::exception& problem) {
        // Out of descriptors or threads, most likely; connections that end will free some.
        log::warn("could not accept a connection: {}", problem.what());
        std::this_thread::sleep_for(50ms);
      }
      accept_next();
    });
  }

  /// A connection that has sent nothing yet. It waits on the accepting thread's loop, which costs no more
  /// than its descriptor, so that a guest who opens many and says nothing neither takes a thread nor keeps
  /// the accept queue full of connections opened again as fast as they are closed.
  struct Silent {
    Silent(tcp::socket socket, tcp::endpoint peer) : socket(std::move(socket)), peer(std::move(peer)) {}

    tcp::socket socket;
    const tcp::endpoint peer;
    asio::steady_timer deadline{socket.get_executor()};
    std::list<std::shared_ptr<Silent>>::iterator place;
    bool gone = false;
  };

  void welcome(tcp::socket socket) {
    error_code gone;
    const auto peer = socket.remote_endpoint(gone);
    if (gone) return;
    ::fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
    // What has waited longest gives way, from the newcomer's address when that holds too many, or else from
    // the address that holds the most.
    while (silent_by_peer[peer.address()] >= options.max_silent_per_peer) {
      if (!dismiss_longest_silent(peer.address())) return;
    }
    while (silent.size() >= options.max_silent) {
      const auto most =
          std::ranges::max_element(silent_by_peer, {}, [](const auto& entry) { return entry.second; });
      if (!dismiss_longest_silent(most->first)) return;
    }

    auto newcomer = std::make_shared<Silent>(std::move(socket), peer);
    newcomer->place = silent.insert(silent.end(), newcomer);
    ++silent_by_peer[peer.address()];
    // A TLS client speaks first; over plain HTTP the first bytes are the request's head. Somewhere between
    // half the time and all of it, so that a crowd that came at once does not leave and come back at once,
    // keeping the accept queue full while it does.
    const auto time = tls ? options.handshake_timeout : options.head_timeout;
    newcomer->deadline.expires_after(time / 2 +
                                     Duration(random_below(static_cast<u32>(time.count() / 2) + 1)));
    newcomer->deadline.async_wait([this, newcomer](error_code error) {
      if (!error && !newcomer->gone) leave_silence(*newcomer);
    });
    // Held unheard until its time is up: closed at once, it would only come back at once.
    if (is_turned_away(peer.address())) return;
    newcomer->socket.async_wait(tcp::socket::wait_read, [this, newcomer](error_code error) {
      if (newcomer->gone) return;
      auto socket = leave_silence(*newcomer);
      if (!error) admit(std::move(socket), newcomer->peer);
    });
  }

  /// Takes it out of those that wait silently, with its socket; a socket that is not taken up closes.
  tcp::socket leave_silence(Silent& newcomer) {
    newcomer.gone = true;
    newcomer.deadline.cancel();
    if (--silent_by_peer[newcomer.peer.address()] == 0) silent_by_peer.erase(newcomer.peer.address());
    auto socket = std::move(newcomer.socket);
    silent.erase(newcomer.place);
    return socket;
  }

  bool dismiss_longest_silent(const asio::ip::address& address) {
    const auto longest =
        std::ranges::find(silent, address, [](const auto& newcomer) { return newcomer->peer.address(); });
    if (longest == silent.end()) return false;
    leave_silence(**longest);
    note_giving_way(address);
    return true;
  }

  void admit(tcp::socket socket, const tcp::endpoint& peer) {
    error_code gone;

    const std::scoped_lock lock(mutex);
    clients.remove_if([](const Client& client) { return !client.transport || !client.thread.joinable(); });
    if (!make_room_for(peer.address())) return;

    socket.set_option(tcp::no_delay(true), gone);
    Client& client = clients.emplace_back(*this, peer);
    client.transport->socket().assign(peer.protocol(), socket.release());
    client.thread = std::jthread([this, &client] { serve(client); });
  }

  Room room() const {
    Room room;
    for (const Client& client : clients | std::views::filter(&Client::is_open)) {
      ++room.open;
      ++room.open_by_peer[client.peer.address()];
      if (!client.is_waiting_stranger()) continue;
      ++room.waiting_strangers;
      ++room.waiting_strangers_by_peer[client.peer.address()];
    }
    return room;
  }

  /// Finds room within the limits for one more connection from `address`, which counts as a waiting stranger
  /// until it shows otherwise. What a stranger holds beyond them goes to the newcomer, taken from the one
  /// that has waited longest: of the same address where that address holds too much, or else of the address
  /// that holds the most. A flood thus pushes out its own connections and leaves the others their room. False
  /// when the room is held by connections that do not wait, so that the newcomer is refused.
  bool make_room_for(const asio::ip::address& address) {
    Room room = this->room();
    const auto take_from = [&](std::optional<asio::ip::address> peer) {
      if (!peer) {
        const auto most = std::ranges::max_element(room.waiting_strangers_by_peer, {},
                                                   &std::pair<const asio::ip::address, std::size_t>::second);
        if (most == room.waiting_strangers_by_peer.end() || most->second == 0) return false;
        peer = most->first;
      }
      Client* longest = nullptr;
      for (Client& client : clients) {
        if (client.is_waiting_stranger() && client.peer.address() == *peer &&
            (!longest || client.waiting_since < longest->waiting_since))
          longest = &client;
      }
      if (!longest) return false;
      longest->gave_way = true;
      longest->transport->abort();
      --room.open;
      --room.open_by_peer[*peer];
      --room.waiting_strangers;
      --room.waiting_strangers_by_peer[*peer];
      note_giving_way(*peer);
      return true;
    };
    while (room.waiting_strangers_by_peer[address] >= options.max_waiting_strangers_per_peer) {
      if (!take_from(address)) return false;
    }
    while (room.waiting_strangers >= options.max_waiting_strangers) {
      if (!take_from(std::nullopt)) return false;
    }
    while (room.open_by_peer[address] >= options.max_connections_per_peer) {
      if (!take_from(address)) return false;
    }
    while (room.open >= options.max_connections) {
      if (!take_from(std::nullopt)) return false;
    }
    return true;
  }

  /// An address whose strangers keep pushing out each other is opening connections only to hold them: for a
  /// second its newcomers wait with those that have said nothing, unheard, before they cost a thread or a
  /// handshake.
  struct Pushing {
    Steady::time_point since;
    std::size_t pushed_out = 0;
    Steady::time_point unheard_until;
  };

  bool is_turned_away(const asio::ip::address& peer) {
    const auto found = pushing.find(peer);
    return found != pushing.end() && Steady::now() < found->second.unheard_until;
  }

  /// Counts what gave way, from where, and says so in the log at most once a minute, or a flood would fill
  /// it.
  void note_giving_way(const asio::ip::address& peer) {
    const auto now = Steady::now();
    if (pushing.size() > 1024)
      std::erase_if(pushing, [&](const auto& entry) { return now - entry.second.since > 1min; });
    auto& of_peer = pushing[peer];
    if (now - of_peer.since > 1s) of_peer = {.since = now};
    if (++of_peer.pushed_out > options.max_waiting_strangers_per_peer) of_peer.unheard_until = now + 1s;

    ++given_way;
    if (now - last_noted < 1min) return;
    log::warn("waiting connections of unknown clients that gave way to newer ones: {}, the last from {}",
              std::exchange(given_way, 0), peer.to_string());
    last_noted = now;
  }

  void serve(Client& client) {
    Transport& transport = *client.transport;
    try {
      transport.expires_after(options.handshake_timeout);
      if (!tls || transport.start_tls(*tls, asio::ssl::stream_base::server)) {
        serve_connection(transport, client.peer, options, handler, stop.get_token(), client);
      }
    } catch (const std::exception& bug) {
      log::error("a connection from {} failed: {}", client.peer.address().to_string(), bug.what());
    }
    const std::scoped_lock lock(mutex);
    client.transport.reset();
    client_ended.notify_all();
  }

  void end_connections() {
    stop.request_stop();
    std::unique_lock lock(mutex);
    const auto is_open = [](const Client& client) { return client.transport != nullptr; };
    client_ended.wait_for(lock, options.stop_grace, [&] { return std::ranges::none_of(clients, is_open); });
    for (Client& client : clients | std::views::filter(is_open)) client.transport->abort();
    lock.unlock();
    clients.clear();
  }

  ServerOptions options;
  Handler handler;
  std::optional<asio::ssl::context> tls;
  u16 port = 0;

  asio::io_context loop{1};
  tcp::acceptor acceptor{loop};
  std::thread accepting;
  std::stop_source stop;

  std::mutex mutex;
  std::condition_variable client_ended;
  std::list<Client> clients;
  /// Only the accepting thread uses these.
  std::list<std::shared_ptr<Silent>> silent;
  std::map<asio::ip::address, std::size_t> silent_by_peer;
  std::map<asio::ip::address, Pushing> pushing;
  std::size_t given_way = 0;
  Steady::time_point last_noted;
};

Server::Server(std::unique_ptr<State> state) : state_(std::move(state)) {
  state_->accept_next();
  state_->accepting = std::thread([this] { state_->loop.run(); });
}

Server::~Server() {
  state_->loop.stop();
  state_->accepting.join();
  state_->silent.clear();
  error_code ignored;
  state_->acceptor.close(ignored);
  state_->end_connections();
}

namespace {

/// Raises the process's soft limit of descriptors so far as its hard limit allows, for the connections that
/// the limits let a server hold beside everything else that the program opens.
void allow_descriptors(std::size_t needed) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= needed) return;
  limit.rlim_cur = std::min<rlim_t>(needed, limit.rlim_max);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

Result<std::unique_ptr<Server>> Server::start(ServerOptions options, Handler handler) {
  allow_descriptors(options.max_silent + options.max_connections + 1024);
  auto state = std::make_unique<State>(std::move(options), std::move(handler));
  TRY(state->listen());
  if (state->options.tls) state->tls = TRY(server_context(*state->options.tls));
  return std::unique_ptr<Server>(new Server(std::move(state)));
}

u16 Server::port() const {
  return state_->port;
}

}  // namespace tessaron::net
