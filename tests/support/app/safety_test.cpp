/*
 * Sets up a master by invoking the application's own commands, then offers shortcuts for signing
 * commands, restarting and reaching the running database. The order in the constructor matters:
 * `owner` has to be filled before `signed_by_owner` or `open_order` uses it.
 */
#include "support/app/safety_test.h"

#include "base/crypto.h"
#include "base/ids.h"
#include "support/engine/engine_test.h"

namespace tessaron::test {

SafetyTest::SafetyTest() {
  invoke("setup_master");
  invoke("staff_create", R"({"name":"Nino","role":"owner"})");
  owner = invoke("get_staff")[0]["id"].string_or();
  invoke("set_staff_pin", signed_by_owner({{"pinHash", sha256_hex("1234")}}));
  set("venue.name", "Café Roma");
  open_order();
}

std::string SafetyTest::signed_by_owner(json::Object arguments) const {
  arguments["staffId"] = owner;
  arguments["actorStaffId"] = owner;
  // A proof given by the caller stays, so a test can send a wrong one; both ids are overwritten.
  if (!arguments.contains("pinProof")) arguments["pinProof"] = sha256_hex("1234");
  return json::Value(std::move(arguments)).dump();
}

void SafetyTest::open_order() {
  const Command command{
      .command_id = new_id(),
      .type = "order.open",
      .device_id = "master",
      .staff_id = owner,
      .issued_at = timestamp(clock.now()),
      .payload = parsed(R"({"orderType":"dine_in","channel":"dine_in","brand":"house","tabName":"Bar"})")};
  invoke("submit_command", fmt::format(R"({{"command":{}}})", json::to_text(command)));
}

void SafetyTest::set(const std::string& key, const std::string& value) {
  // `quote` escapes both texts. The venue's name gives {"entries":[["venue.name","Café Roma"]]}.
  invoke("set_venue_config", fmt::format(R"({{"entries":[[{},{}]]}})", json::quote(key), json::quote(value)));
}

void SafetyTest::follow_restart() {
  // The shell only counted the request. Setting the count back to 0 lets the next call expect
  // exactly one again.
  EXPECT_EQ(shell.restarts.exchange(0), 1);
  clock.advance(std::chrono::seconds(5));
  must(start());
}

std::string SafetyTest::rows(std::string_view sql) {
  return with_engine([&](engine::Engine& engine) {
    return engine.write_unlogged([&](db::Connection& db) { return rows_of(db, sql); });
  });
}

void SafetyTest::run_sql(std::string_view script) {
  // The script's result is returned through both lambdas, and `must` checks it after the lease has
  // ended.
  must(with_engine([&](engine::Engine& engine) {
    return engine.write_unlogged([&](db::Connection& db) { return db.run_script(script); });
  }));
}

}  // namespace tessaron::test
