/*
 * Gives engine tests a real database to send commands to, and checks the projections when a test
 * has passed. `submit` and `refusal` both go through `attempt`, which wraps the payload with
 * `command`; set-up rows are written directly through `db`. `TearDown` compares the read tables as
 * the test left them with the same tables rebuilt, so a test that changes them by hand must use
 * `tamper`.
 */
#include "support/engine/engine_test.h"

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/ids.h"
#include "base/text.h"
#include "config/catalog_document.h"
#include "config/catalog_index.h"
#include "config/pin_hash.h"
#include "projection/order_tally.h"
#include "projection/read_model.h"
#include "projection/stock_use.h"

namespace tessaron::test {
namespace {

// A blob is written as hex. Text comes out as it is, so the text "NULL" looks like a null.
std::string cell_text(const db::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value.data)) return *text;
  if (const auto* integer = std::get_if<i64>(&value.data)) return std::to_string(*integer);
  if (const auto* real = std::get_if<double>(&value.data)) return json::format_real(*real);
  if (const auto* blob = std::get_if<Bytes>(&value.data)) return hex(as_text(*blob));
  return "NULL";
}

std::map<std::string_view, std::string> read_table_contents(db::Connection& db) {
  std::map<std::string_view, std::string> contents;
  for (const auto table : projection::read_tables) {
    // Sorted by the first two columns, as a rebuild may insert the rows in another order.
    contents[table] = rows_of(db, fmt::format("SELECT * FROM {} ORDER BY 1, 2", table));
  }
  return contents;
}

/// Each live unit holds what the open orders' lines sum to afresh, though the projection moves the figure by
/// each change.
void expect_reserved_as_summed(db::Connection& db) {
  const auto summed = must(projection::reserved_stock_by_unit(db));
  const auto units = must(db.all<std::tuple<std::string, i64, bool>>(
      "SELECT id, reserved_milli, archived_at IS NULL FROM stock_units"));
  for (const auto& [unit_id, reserved_milli, live] : units) {
    // An archived unit has to hold 0, whatever the open orders sum to.
    EXPECT_EQ(reserved_milli, live ? projection::amount_of(summed, unit_id) : 0)
        << "what " << unit_id << " holds";
  }
}

}  // namespace

std::string outcome_text(const Error& error) {
  if (!error.is_rejection()) return error.describe();
  return fmt::format("{}: {}", json::wire_name(error.code), error.message);
}

std::string types_of(const engine::Events& events) {
  std::vector<std::string> types;
  for (const auto& event : events) types.push_back(event.type);
  return join(types, " ");
}

std::string rows_of(db::Connection& db, std::string_view sql, const db::Values& parameters) {
  std::vector<std::string> lines;
  must(db.each_row(sql, parameters, [&](db::Row& row) -> Result<> {
    std::vector<std::string> cells;
    for (int column = 0; column < row.column_count(); ++column) cells.push_back(cell_text(row.value(column)));
    lines.push_back(join(cells, "|"));
    return {};
  }));
  // No line break follows the last row, and no rows give "".
  return join(lines, "\n");
}

EngineTest::EngineTest(engine::Routes routes)
    : clock(*parse_timestamp("2026-03-10T12:00:00Z")), routes_(std::move(routes)) {
  restart();
  set("permissions", R"({"v":1,"default":"standard","roles":{"owner":"full","manager":"full"}})");
  // The word serves as both id and role. "waiter" has no entry in the permissions above and falls
  // to their default.
  for (const auto person : {"owner", "manager", "waiter"}) add_staff(person, person);
}

void EngineTest::TearDown() {
  // A failed test has its report already, and tampered rows would differ from rebuilt ones by
  // design.
  if (tampered_ || HasFailure() || !engine) return;
  // Holding the engine, whose own thread may still be writing what it kept for later.
  engine->write_unlogged([&](db::Connection& db) {
    expect_reserved_as_summed(db);
    // A rebuild adds every order to the tallies.
    must(db.transaction([&] { return projection::fold_all_orders(db); }));
    // Taken after the folding above: otherwise orders still waiting would be in the rebuilt
    // tallies but not in `before`, and a correct test would fail.
    const auto before = read_table_contents(db);
    const auto report = must(projection::rebuild_read_model(db));
    // A rebuild that skips a type of event fails here even if the tables agree.
    EXPECT_EQ(json::to_text(report.skipped_by_type), "[]");
    for (const auto& [table, rebuilt] : read_table_contents(db)) {
      EXPECT_EQ(rebuilt, before.at(table)) << "a rebuild changes " << table;
    }
  });
}

engine::Events EngineTest::submit(std::string type, Payload payload, Here where) {
  // `where` is the test's own line, so a command that is refused is reported there.
  return must(attempt(std::move(type), std::move(payload)), where).events;
}

std::string EngineTest::refusal(std::string type, Payload payload) {
  return refusal_of(attempt(std::move(type), std::move(payload)));
}

Result<engine::Execution> EngineTest::attempt(std::string type, Payload payload) {
  return engine->execute(command(std::move(type), std::move(payload)));
}

Command EngineTest::command(std::string type, Payload payload) const {
  // Each call makes a new id, so a test that needs the same command twice builds it once and hands
  // it to the engine itself.
  return {.command_id = new_id(),
          .type = std::move(type),
          .device_id = device_id_,
          .staff_id = staff_id_,
          .issued_at = timestamp(clock.now()),
          .payload = std::move(payload.value)};
}

std::string EngineTest::approval_by(std::string_view staff_id, std::string_view pin) {
  return json::to_text(Approval{.staff_id = std::string(staff_id), .pin_proof = sha256_hex(pin)});
}

void EngineTest::add_staff(std::string_view id, std::string_view role, std::optional<std::string> pin) {
  // What is stored is a hash of the PIN's SHA-256, the value that `approval_by` sends as proof.
  // One iteration keeps it quick. Without a PIN the column is NULL.
  if (pin) pin = config::hash_pin(sha256_hex(*pin), /*iterations=*/1);
  must(db().run("INSERT INTO staff (id, name, role, pin_hash, source) VALUES (?1, ?1, ?2, ?3, 'local')", id,
                role, pin));
}

void EngineTest::set(std::string_view key, std::string_view value) {
  must(db().run("INSERT OR REPLACE INTO venue_config (key, value) VALUES (?1, ?2)", key, value));
}

void EngineTest::load_catalog(const std::string& brand, std::string_view document) {
  must(db().run(
      "INSERT OR REPLACE INTO catalog_cache (brand, etag, payload, fetched_at) VALUES (?1, '1', ?2, ?3)",
      brand, must(config::normalise_catalog(document)).text, timestamp(clock.now())));
  // Has to come after the insert, since the index is built from what the database holds.
  must(config::rebuild_catalog_index(db()));
}

void EngineTest::tamper(std::string_view sql, Here where) {
  // Set first, so that the closing check is off even if the script fails.
  tampered_ = true;
  must(db().run_script(sql), where);
}

void EngineTest::restart() {
  // The old engine is let go before a new one opens the same file, and a reference from `db()`
  // must not be used past this point. A changed `tallying` takes effect with the opening below.
  engine.reset();
  engine = must(engine::Engine::open(folder / "tessaron.db", clock, routes_, tallying));
  // No test cuts the power, and waiting for the disk would be most of its time.
  must(db().run_script("PRAGMA synchronous = OFF"));
}

}  // namespace tessaron::test
