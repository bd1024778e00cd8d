// Whatever a master sends on its stream, and in the snapshot and reference data that the stream leads to, a
// replica takes it or lets the session go, and never fails inside. The input is lines: the snapshot, the
// reference data, then one frame to a line.

#include <regex>

#include "base/log.h"
#include "base/text.h"
#include "engine/core/venue_database.h"
#include "lan/replica/master_link.h"
#include "net/server.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

struct Script {
  std::string snapshot;
  std::string reference;
  std::vector<std::string> frames;
};

Script script_of(std::string_view input) {
  auto lines = split(input, '\n');
  Script script;
  if (!lines.empty()) script.snapshot = lines[0];
  if (lines.size() > 1) script.reference = lines[1];
  for (std::size_t line = 2; line < lines.size(); ++line) script.frames.emplace_back(lines[line]);
  return script;
}

/// A replica that follows whatever master the script plays.
class Replica : lan::LinkListener {
 public:
  Replica() {
    log::set_level(log::Level::Warn);
    must(store_->with_database([](db::Connection& db) { return db.run_script("PRAGMA synchronous = OFF"); }));
  }

  void follow(const Script& script) {
    script_ = &script;
    ended_ = false;
    played_ = false;
    lan::MasterClient client({fmt::format("http://127.0.0.1:{}", server_->port()), "till", "token"});
    const lan::Relays relays(client);
    const lan::MasterLink link({.client = client, .store = *store_, .relays = relays, .listener = *this});
    std::unique_lock lock(mutex_);
    // A session that ends in the time the link waits before its next attempt is over.
    if (!heard_.wait_for(lock, 60s, [&] { return ended_; })) std::abort();
  }

 private:
  net::Response answer(const net::Request& request) {
    if (request.path == "/v1/stream") {
      // A session that ends in a new snapshot starts the next at once; the script is played only to the
      // first.
      if (played_.exchange(true)) return net::Response::text(503, "");
      return {.websocket = [this](net::WebSocket& socket) {
        if (!socket.receive(10s)) return;
        for (const auto& frame : script_->frames) {
          if (!socket.send(frame)) return;
        }
      }};
    }
    if (request.path == "/v1/snapshot") return net::Response::json(200, script_->snapshot);
    if (request.path == "/v1/reference") return net::Response::json(200, script_->reference);
    return net::Response::json(404, "{}");
  }

  void on_state(LinkState state) override {
    if (state == LinkState::Connecting || state == LinkState::Live) return;
    const std::lock_guard lock(mutex_);
    ended_ = true;
    heard_.notify_one();
  }
  void on_event(const Event&) override {}
  void on_reload() override {}
  void on_display_focus(const DisplayFocus&) override {}
  void on_display_scroll(const DisplayScroll&) override {}
  void on_update_request(const UpdateRequest&) override {}

  TempDir home_;
  std::unique_ptr<lan::ReplicaStore> store_ = must(
      lan::ReplicaStore::open(home_ / "replica.db", must(engine::open_venue_database(home_ / "replica.db"))));
  const Script* script_ = nullptr;
  std::atomic<bool> played_ = false;
  std::unique_ptr<net::Server> server_ =
      must(net::Server::start({}, [this](const net::Request& request) { return answer(request); }));
  // A frame that is no JSON, or not of its record's shape, ends the session as an internal error, and so
  // does an exception inside the link. Only the second is a fault.
  log::Listener faults_{[](log::Level, std::string_view line) {
    static const std::regex unreadable(
        "internal: (.* at line [0-9]+ column [0-9]+|(missing|unknown|duplicate) field `.*|"
        "invalid (type|value|length): .*|unknown variant `.*|data did not match .*)");
    const auto at = line.find("internal: ");
    if (at == line.npos || std::regex_match(std::string(line.substr(at)), unreadable)) return;
    fmt::print(stderr, "{}\n", line);
    std::abort();
  }};

  std::mutex mutex_;
  std::condition_variable heard_;
  bool ended_ = false;
};

void check(std::string_view input) {
  static Replica replica;
  replica.follow(script_of(input));
}

}  // namespace
}  // namespace tessaron::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::test::check({data, size});
  return 0;
}
