#pragma once

#include "model/order_view.h"
#include "support/engine/till_test.h"

namespace tessaron::test {

/// For tests of orders and tickets, which work on one order at a time. Its lines come from scanned tickets,
/// so that they can have any price and station.
class OrderTest : public TillTest {
 protected:
  /// Opens an order at table 1, unless `fields` say otherwise. The helpers below then work on it.
  std::string open_order(const json::Object& fields = {});

  /// A payload about that order.
  json::Object on_order(Payload fields = "{}") const;

  /// Adds a line and answers its id. Without a station, the kitchen never sees it.
  std::string add_line(i64 price_minor, std::optional<std::string> station = "grill");

  /// Sends the pending lines and answers the id of the first ticket.
  std::string fire();

  OrderView view();

  std::string order_id;
};

}  // namespace tessaron::test
