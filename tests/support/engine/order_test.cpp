#include "support/engine/order_test.h"

#include "queries/order_view.h"

namespace tessaron::test {

std::string OrderTest::open_order(const json::Object& fields) {
  json::Object payload = fields;
  payload.insert({{"orderType", "dine_in"}, {"channel", "dine_in"}, {"brand", "main"}, {"tableId", "1"}});
  order_id = submit("order.open", payload).at(0).order_id.value();
  return order_id;
}

json::Object OrderTest::on_order(Payload fields) const {
  fields.value.set("orderId", order_id);
  return *fields.value.object();
}

std::string OrderTest::add_line(i64 price_minor, std::optional<std::string> station) {
  const json::Object item{
      {"sku", "1"}, {"name", "Dish"}, {"qty", 1}, {"unitPriceMinor", price_minor}, {"prepArea", station}};
  auto ticket = on_order(R"({"src": "deli", "source": "external_qr", "brand": "main"})");
  ticket["items"] = json::Array{item};
  return submit("order.add_external_items", ticket).at(0).payload["orderItemId"].string_or();
}

std::string OrderTest::fire() {
  return submit("order.send", on_order()).at(0).payload["ticketId"].string_or();
}

OrderView OrderTest::view() {
  return must(queries::order_view(db(), order_id)).value();
}

}  // namespace tessaron::test
