/*
 * Builds command payloads for orders from a delivery platform, submits them, and reads the order
 * back through a query. `receive`, `accept`, `sync` and `view` are tied together only by the
 * external id passed to them, since nothing is remembered between calls.
 */
#include "support/engine/external_order_test.h"

#include "queries/external_order.h"

namespace tessaron::test {

json::Value ExternalOrderTest::offer(const std::string& id, const Payload& more) {
  // The defaults agree with each other, 2 × 1300 = 2600, so a test that overrides the items has to
  // override `totalMinor` too if they should still add up.
  return with(about(id, R"({
      "platform":"bikes","displayCode":"A7","brand":"house","orderType":"delivery","channel":"delivery",
      "paymentType":"prepaid","customerName":"Nino","totalMinor":2600,
      "items":[{"externalId":"l1","catalogItemId":"burger","name":"Burger","qty":2,"unitPriceMinor":1300}]})"),
              more);
}

json::Value ExternalOrderTest::about(const std::string& id, const Payload& more) {
  return with(json::Object{{"externalOrderId", id}}, more);
}

void ExternalOrderTest::receive(const std::string& id, const Payload& more, Here where) {
  submit("external_order.receive", offer(id, more), where);
}

std::string ExternalOrderTest::accept(const std::string& id, const Payload& more, Here where) {
  // `more` shapes only the received order; the accept command carries just the id.
  receive(id, more, where);
  return made(submit("external_order.accept", about(id), where), "localOrderId");
}

engine::Events ExternalOrderTest::sync(const std::string& id, std::string_view state, Here where) {
  return submit("external_order.status_sync", about(id, json::Object{{"state", state}}), where);
}

json::Value ExternalOrderTest::view(const std::string& id) {
  return json::to_value(must(queries::external_order_view(db(), id)));
}

}  // namespace tessaron::test
