#pragma once

#include "support/engine/till_test.h"

namespace tessaron::test {

/// For tests about orders from delivery platforms. `more` adds to a payload or overrides it.
class ExternalOrderTest : public TillTest {
 protected:
  /// The payload of "external_order.receive": two prepaid burgers at 1300 each, for Nino.
  static json::Value offer(const std::string& id, const Payload& more = "{}");

  /// The payload of any other command about a platform order.
  static json::Value about(const std::string& id, const Payload& more = "{}");

  void receive(const std::string& id, const Payload& more = "{}", Here where = Here::current());

  /// Receives and accepts an order. Answers the local order's id.
  std::string accept(const std::string& id, const Payload& more = "{}", Here where = Here::current());

  engine::Events sync(const std::string& id, std::string_view state, Here where = Here::current());

  /// The order as a screen gets it.
  json::Value view(const std::string& id);
};

}  // namespace tessaron::test
