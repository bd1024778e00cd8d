#include "support/engine/till_test.h"

namespace tessaron::test {

std::string made(const engine::Events& events, std::string_view key) {
  return events.at(0).payload[key].string_or();
}

std::string TillTest::open_register(i64 float_minor, Here where) {
  return made(submit("register.open", json::Object{{"openingFloatMinor", float_minor}}, where), "sessionId");
}

std::string TillTest::bill(i64 total_minor, Here where) {
  auto order_id = open_order("{}", where);
  add(order_id, "mint", total_minor, "{}", where);
  return order_id;
}

json::Value TillTest::tender(const std::string& order_id, std::string_view method, i64 amount_minor,
                             const Payload& more) {
  return with(json::Object{{"orderId", order_id}, {"method", method}, {"amountMinor", amount_minor}}, more);
}

engine::Events TillTest::pay_by(const std::string& order_id, std::string_view method, i64 amount_minor,
                                const Payload& more, Here where) {
  return submit("tender.apply", tender(order_id, method, amount_minor, more), where);
}

std::vector<std::string> TillTest::split_into_checks(const std::string& order_id, const Payload& parts,
                                                     Here where) {
  submit("order.split", json::Object{{"orderId", order_id}, {"checks", parts.value}}, where);
  return must(db().all<std::string>("SELECT id FROM checks WHERE order_id = ?1 ORDER BY seq", order_id));
}

std::vector<std::string> TillTest::split_into_orders(const std::string& order_id, const Payload& parts,
                                                     Here where) {
  const auto events =
      submit("order.split_orders", json::Object{{"orderId", order_id}, {"children", parts.value}}, where);
  return must(json::from_value<std::vector<std::string>>(events.back().payload["childOrderIds"]));
}

}  // namespace tessaron::test
