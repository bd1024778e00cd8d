#pragma once

#include "engine/core/engine.h"
#include "support/engine/writer_connection.h"
#include "support/support.h"

namespace tessaron::test {

using Here = std::source_location;

/// A command's payload: JSON text, or a value such as `json::Object{{"orderId", id}}`.
struct Payload {
  Payload(const char* text, Here where = Here::current()) : value(parsed(text, where)) {}
  Payload(const std::string& text, Here where = Here::current()) : value(parsed(text, where)) {}
  Payload(json::Value value) : value(std::move(value)) {}
  Payload(json::Object members) : value(std::move(members)) {}

  json::Value value;
};

/// "NOT_FOUND: order 7 not found" for a refusal, the log's text for any other error.
std::string outcome_text(const Error& error);

/// The same for a result, or "(accepted)".
template <class T>
std::string refusal_of(const Result<T>& result) {
  return result ? "(accepted)" : outcome_text(result.error());
}

/// The events' types, separated by blanks.
std::string types_of(const engine::Events& events);

/// What a query answers, with "|" between columns, a line for each row, and "NULL".
std::string rows_of(db::Connection& db, std::string_view sql, const db::Values& parameters = {});

/// A real engine on a real file, with a clock that stands at noon UTC on 10 March 2026 until it is moved.
///
/// "owner" and "manager" may do everything, "waiter" holds the standard bundle, and all have the PIN 1234.
/// Commands come from "owner" at the master. Every test ends by checking that a rebuild gives the same read
/// tables.
class EngineTest : public testing::Test {
 protected:
  explicit EngineTest(engine::Routes routes = engine::all_routes());
  void TearDown() override;

  /// Runs a command that has to be accepted.
  engine::Events submit(std::string type, Payload payload = "{}", Here where = Here::current());

  /// Runs a command that should be refused, and answers as `refusal_of` does.
  std::string refusal(std::string type, Payload payload = "{}");

  Result<engine::Execution> attempt(std::string type, Payload payload = "{}");

  /// An envelope from the current actor and device, with a fresh id.
  Command command(std::string type, Payload payload = "{}") const;

  void act_as(std::string staff_id) { staff_id_ = std::move(staff_id); }
  void use_device(std::string device_id) { device_id_ = std::move(device_id); }

  /// An `Approval` as JSON text.
  static std::string approval_by(std::string_view staff_id, std::string_view pin = "1234");

  // These write their rows directly, and so leave no event in the log.
  void add_staff(std::string_view id, std::string_view role, std::optional<std::string> pin = "1234");
  void set(std::string_view key, std::string_view value);
  void load_catalog(const std::string& brand, std::string_view document);

  std::string rows(std::string_view sql, const auto&... args) {
    return rows_of(db(), sql, {db::Value(args)...});
  }

  /// Changes rows behind the log's back. A rebuild would undo that, so the closing check is left out.
  void tamper(std::string_view sql, Here where = Here::current());

  /// Closes the file and opens it again.
  void restart();

  /// The writer's connection without its lock, which a test on one thread does not need.
  db::Connection& db() { return WriterConnection::of(*engine); }

  TempDir folder;
  ManualClock clock;
  std::shared_ptr<engine::Engine> engine;
  /// The orders that are no longer open wait to be added to the tallies until a test adds them, as the
  /// rebuild at its end does, unless it asks the engine to add them beside its commands from its next start.
  engine::Engine::Tallying tallying = engine::Engine::Tallying::ByCaller;

 private:
  engine::Routes routes_;
  std::string staff_id_ = "owner";
  std::string device_id_ = "master";
  bool tampered_ = false;
};

}  // namespace tessaron::test
