#pragma once

#include <functional>

#include "db/connection.h"
#include "model/envelope.h"

namespace tessaron::test {

/// Gives a number below its argument. A seeded generator rolls it in tests, a fuzzer's input when fuzzing.
using Dice = std::function<std::size_t(std::size_t bound)>;

Dice seeded_dice(u64 seed);

/// A command without its envelope.
struct Move {
  std::string type;
  json::Value payload;
};

/// A crowd at the tills. About half of what it does is ordinary trade; the rest is any command at all, with a
/// payload drawn from the command's description and from ids that earlier events showed.
class Traffic {
 public:
  /// The venue that the crowd expects: every module on, and a small menu of the brand "house".
  static json::Map<std::string> settings();
  static std::string catalog();

  explicit Traffic(Dice dice) : dice_(std::move(dice)) {}

  /// `db` shows what is open at the moment.
  Move next(db::Connection& db);
  void learn(const std::vector<Event>& events);

  Move open_order();
  Move add_line(const std::string& order_id);

 private:
  Move ordinary_trade(db::Connection& db);
  Move split(db::Connection& db, const std::string& order_id);
  Move pay(db::Connection& db, const std::string& order_id);
  Move take_back(db::Connection& db);
  Move platform_order();
  Move accept_platform_order(db::Connection& db);
  Move fiscalize(db::Connection& db);

  json::Value any(const json::Type& type, const std::string& key, int depth);
  json::Value any_text(const std::string& key);
  json::Value any_integer(const std::string& key);
  void remember(const std::string& key, const json::Value& value);

  bool one_in(std::size_t count) { return dice_(count) == 0; }
  auto pick(const auto& choices) {
    return *(std::begin(choices) + static_cast<std::ptrdiff_t>(dice_(std::size(choices))));
  }

  Dice dice_;
  /// The latest values seen under each key.
  json::Map<std::vector<json::Value>> seen_;
};

}  // namespace tessaron::test
