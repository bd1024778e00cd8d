// Whatever an assistant sends, the master answers one JSON-RPC answer or none, reads the venue as the person
// behind it may, and never fails inside. The input is one message as the endpoint takes it; the venue has a
// day of random trade in it, and the person is its owner or a waiter, by the length of the message.

#include <random>

#include "assistant/server.h"
#include "base/ids.h"
#include "base/log.h"
#include "engine/admin/catalog.h"
#include "engine/admin/settings.h"
#include "json/json.h"
#include "support/engine/writer_connection.h"
#include "support/support.h"
#include "support/traffic/traffic.h"

namespace tessaron::test {
namespace {

class Venue {
 public:
  Venue() {
    log::set_level(log::Level::Error);
    const auto settings = Traffic::settings();
    must(
        db().run_script("PRAGMA synchronous = OFF; INSERT INTO staff (id, name, role) VALUES "
                        "('owner', 'Olga', 'owner'), ('waiter', 'Wim', 'waiter')"));
    must(engine::write_venue_config_as_system(*engine_, {settings.begin(), settings.end()}));
    must(engine::store_catalog_cache(*engine_, "house", "1", Traffic::catalog()));
    std::mt19937 dice(30);
    Traffic traffic(
        [&](std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(dice); });
    for (int move = 0; move < 400; ++move) {
      const auto [type, payload] = traffic.next(db());
      Command command{.type = type, .device_id = "master", .staff_id = "owner", .payload = payload};
      command.command_id = new_id();
      const auto outcome = engine_->execute(command);
      if (outcome) traffic.learn(outcome->events);
    }
  }

  db::Connection& db() { return test::WriterConnection::of(*engine_); }
  engine::Engine& engine() { return *engine_; }

 private:
  TempDir folder_;
  std::shared_ptr<engine::Engine> engine_ = must(engine::Engine::open(
      folder_ / "tessaron.db", system_clock(), engine::all_routes(), engine::Engine::Tallying::ByCaller));
};

void check(std::string_view input) {
  static Venue venue;
  auto message = json::from_text<Incoming>(input);
  if (!message) return;
  const auto answer =
      must(venue.engine().readers().read([&](db::Connection& db) -> Result<std::optional<json::Value>> {
        const assistant::AssistantToolHost host{.db = db,
                                                .clock = venue.engine().clock(),
                                                .staff_id = input.size() % 2 == 0 ? "owner" : "waiter"};
        return assistant::handle_mcp_message(*std::move(message), host, "0.1.0");
      }));
  if (!answer) return;
  // An answer is an object, and small enough to send.
  const auto text = json::to_text_within(*answer, assistant::max_answer_bytes + (1 << 20));
  if (!text || !answer->find("jsonrpc")) {
    fmt::print(stderr, "not an answer: {}\n", text ? *text : "too large");
    std::abort();
  }
}

}  // namespace
}  // namespace tessaron::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::test::check({data, size});
  return 0;
}
