#pragma once

#include "support/engine/engine_test.h"

namespace tessaron::test {

/// `text` with each `$` replaced by the next value: `fill(R"({"orderId":"$","qty":$})", order, 2)`.
std::string fill(std::string text, const auto&... values) {
  (text.replace(text.find('$'), 1, fmt::format("{}", values)), ...);
  return text;
}

/// The members of `base`, with those of `overrides` added or put in their place.
json::Value with(Payload base, const Payload& overrides);

/// A text in the payload of a command's first event, such as the id that it made.
std::string made(const engine::Events& events, std::string_view key);

/// An engine at a venue that is ready to sell, with its register still closed. The brand "house" has this
/// menu:
///
///     burger  1200  extras/cheese +150, extras/onion -50 (included); takes a patty from stock
///     soup     300
///     wine     995  VAT 20 %; everything else is 10 %, and 5 % to go
///     steak    450  per 100 g
///     beer     450
///     olives  2400  per kg
///     mint       1
///     bag       20  packaging, never sent to the kitchen
///     pie      500  sold out
class TillTest : public EngineTest {
 protected:
  TillTest();

  /// A dine-in order at a table. `overrides` replaces members of the payload.
  std::string open_order(const Payload& overrides = "{}", Here where = Here::current());

  /// The "item.add" payload for an item at its menu price.
  json::Value entry(const std::string& order_id, const std::string& item_id, i64 qty = 1,
                    const Payload& overrides = "{}") const;

  /// Submits that, and answers the new line's id.
  std::string add(const std::string& order_id, const std::string& item_id, i64 qty = 1,
                  const Payload& overrides = "{}", Here where = Here::current());

  /// Sends the order's pending lines to the kitchen.
  void send(const std::string& order_id, Here where = Here::current());

  /// Takes an amount off a line, or off the order. Answers the discount's id.
  std::string discount(const std::string& order_id, const std::optional<std::string>& line_id,
                       i64 amount_minor, Here where = Here::current());

  /// Answers the session's id.
  std::string open_register(i64 float_minor = 0, Here where = Here::current());

  /// A new order of mints that comes to this much, at most 9999.
  std::string bill(i64 total_minor, Here where = Here::current());

  /// The payload of "tender.apply".
  static json::Value tender(const std::string& order_id, std::string_view method, i64 amount_minor,
                            const Payload& overrides = "{}");
  engine::Events pay_by(const std::string& order_id, std::string_view method, i64 amount_minor,
                        const Payload& overrides = "{}", Here where = Here::current());

  /// Each answers the ids of the parts, in order. `parts` is a JSON list.
  std::vector<std::string> split_into_checks(const std::string& order_id, const Payload& parts,
                                             Here where = Here::current());
  std::vector<std::string> split_into_orders(const std::string& order_id, const Payload& parts,
                                             Here where = Here::current());

  /// Pays by card, opening the register first if need be.
  engine::Events pay(const std::string& order_id, i64 amount_minor, const Payload& overrides = "{}",
                     Here where = Here::current());

  /// Switches the customers module on and registers a company. Answers its id.
  std::string add_customer(const std::string& name, const std::string& vat_treatment = "standard",
                           Here where = Here::current());

  i64 total(const std::string& order_id);

  static constexpr auto with_cheese =
      R"({"modifiers":[{"groupId":"extras","modifierId":"cheese","name":"Cheese","priceDeltaMinor":150}]})";
};

}  // namespace tessaron::test
