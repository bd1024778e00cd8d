#pragma once

#include "support/engine/sale_test.h"

namespace tessaron::test {

/// A text in the payload of a command's first event, such as the id that it made.
std::string made(const engine::Events& events, std::string_view key);

/// For tests about money. The register starts closed. `more` adds to a payload or overrides it.
class TillTest : public SaleTest {
 protected:
  /// Answers the session's id.
  std::string open_register(i64 float_minor = 0, Here where = Here::current());

  /// A new order of mints that comes to this much, at most 9999.
  std::string bill(i64 total_minor, Here where = Here::current());

  /// The payload of "tender.apply".
  static json::Value tender(const std::string& order_id, std::string_view method, i64 amount_minor,
                            const Payload& more = "{}");
  engine::Events pay_by(const std::string& order_id, std::string_view method, i64 amount_minor,
                        const Payload& more = "{}", Here where = Here::current());

  /// Each answers the ids of the parts, in order. `parts` is a JSON list.
  std::vector<std::string> split_into_checks(const std::string& order_id, const Payload& parts,
                                             Here where = Here::current());
  std::vector<std::string> split_into_orders(const std::string& order_id, const Payload& parts,
                                             Here where = Here::current());
};

}  // namespace tessaron::test
