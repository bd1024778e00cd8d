// Any command gets events or a refusal from the engine, never a failure inside it. The input is one envelope
// as JSON text, or else the dice for a run of random trade.

#include "base/ids.h"
#include "base/log.h"
#include "engine/admin/catalog.h"
#include "engine/admin/settings.h"
#include "support/engine/writer_connection.h"
#include "support/support.h"
#include "support/traffic/traffic.h"

namespace tessaron::test {
namespace {

// Runs commands against an engine on a temporary database and aborts on any error that is not a
// rejection. One venue serves the whole process, so what one input writes is still there for the
// next. In random trade the generator gets the database for each draw and learns the resulting
// events before the next.
class Venue {
 public:
  Venue() {
    log::set_level(log::Level::Error);
    const auto settings = Traffic::settings();
    must(db().run_script(
        "PRAGMA synchronous = OFF; INSERT INTO staff (id, name, role) VALUES ('owner', 'Olga', 'owner')"));
    must(engine::write_venue_config_as_system(*engine_, {settings.begin(), settings.end()}));
    must(engine::store_catalog_cache(*engine_, "house", "1", Traffic::catalog()));
  }

  db::Connection& db() { return test::WriterConnection::of(*engine_); }

  engine::Events run(Command command) {
    // Overwrites an id that came with the input, so a replayed envelope runs under a new one.
    command.command_id = new_id();
    const auto outcome = engine_->execute(command);
    if (outcome) return outcome->events;
    if (outcome.error().is_rejection()) return {};
    log::error("{} for {}", outcome.error().describe(), json::to_text(command));
    std::abort();
  }

 private:
  // Declared before the engine, whose path needs it, and so destroyed after it.
  TempDir folder_;
  std::shared_ptr<engine::Engine> engine_ = must(engine::Engine::open(
      folder_ / "tessaron.db", system_clock(), engine::all_routes(), engine::Engine::Tallying::ByCaller));
};

void check(std::string_view input) {
  static Venue venue;
  if (const auto command = json::from_text<Command>(input)) {
    venue.run(*command);
    return;
  }
  Traffic traffic([&](std::size_t bound) -> std::size_t {
    // With the bytes spent, each draw takes the highest choice, so a command begun on the last
    // byte can still be completed.
    if (input.empty()) return bound - 1;
    const auto byte = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    // Byte 200 with bound 7 gives 4; a bound above 256 never yields more than 255 here.
    return byte % bound;
  });
  while (!input.empty()) {
    const auto [type, payload] = traffic.next(venue.db());
    traffic.learn(venue.run({.type = type, .device_id = "master", .staff_id = "owner", .payload = payload}));
  }
}

}  // namespace
}  // namespace tessaron::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::test::check({data, size});
  return 0;
}
