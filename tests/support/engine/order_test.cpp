/*
 * Works on the one order whose id is in `order_id`. `open_order` stores it and the other helpers
 * read it, so it has to be called first, and a second call moves them to the new order.
 */
#include "support/engine/order_test.h"

#include "queries/order_view.h"

namespace tessaron::test {

std::string OrderTest::open_order(const json::Object& fields) {
  // Qualified, because this class's `open_order` hides the base's.
  order_id = TillTest::open_order(with(R"({"brand":"main","tableId":"1"})", fields));
  return order_id;
}

json::Object OrderTest::on_order(Payload fields) const {
  // Set last, so an `orderId` among the fields never wins.
  fields.value.set("orderId", order_id);
  return *fields.value.object();
}

std::string OrderTest::add_line(i64 price_minor, std::optional<std::string> station) {
  const json::Object item{
      {"sku", "1"}, {"name", "Dish"}, {"qty", 1}, {"unitPriceMinor", price_minor}, {"prepArea", station}};
  auto ticket = on_order(R"({"src": "deli", "source": "external_qr", "brand": "main"})");
  ticket["items"] = json::Array{item};
  return made(submit("order.add_external_items", ticket), "orderItemId");
}

std::string OrderTest::fire() {
  return made(submit("order.send", on_order()), "ticketId");
}

OrderView OrderTest::view() {
  return must(queries::order_view(db(), order_id)).value();
}

}  // namespace tessaron::test
