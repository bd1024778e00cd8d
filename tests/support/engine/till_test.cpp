/*
 * Sets up a venue with two tax rates and one small menu, then wraps the till's commands in helpers
 * that fill in a plausible payload. A helper usually lays the caller's overrides over its defaults
 * with `with`, submits the command, and picks the new id out of the events. That id is what the
 * next helper takes: open an order, add lines, then send, split or pay. Failures are reported at
 * `where`, which helpers pass on when they call one another.
 */
#include "support/engine/till_test.h"

#include "projection/order_totals.h"

namespace tessaron::test {
namespace {

const json::Value& menu_items() {
  // Parsed once, on first use. The catalog and `menu_price` both read this list, so a price
  // changed here changes in both.
  static const auto items = parsed(R"([
    {"id":"burger","name":{"en":"Burger"},"priceMinor":1200,"stockComponents":[{"unit":"unit:patty"}],
     "modifications":[{"slug":"extras","defaults":["onion"],"options":[
       {"slug":"cheese","priceDeltaMinor":150,"stockComponents":[{"unit":"unit:cheese","perMilli":20}]},
       {"slug":"onion","priceDeltaMinor":-50,"stockComponents":[{"unit":"unit:onion","perMilli":10}]}]}]},
    {"id":"soup","name":{"en":"Soup"},"priceMinor":300},
    {"id":"wine","name":{"en":"Wine"},"priceMinor":995,"taxRate":"drinks"},
    {"id":"steak","name":{"en":"Steak"},"priceMinor":450,"soldBy":"g","priceBasis":100},
    {"id":"beer","name":{"en":"Beer"},"priceMinor":450},
    {"id":"olives","name":{"en":"Olives"},"priceMinor":2400,"soldBy":"kg"},
    {"id":"mint","name":{"en":"Mint"},"priceMinor":1},
    {"id":"bag","name":{"en":"Bag"},"priceMinor":20,"packagingClass":"container"},
    {"id":"pie","name":{"en":"Pie"},"priceMinor":500,"inStock":false}])");
  return items;
}

// An id that is not on the menu gets the price 0 instead of an error. The price is passed on as it
// stands: steak gives 450, which is for 100 g.
json::Value menu_price(const std::string& item_id) {
  for (const auto& item : menu_items().elements()) {
    if (item["id"].string_or() == item_id) return item["priceMinor"];
  }
  return 0;
}

}  // namespace

json::Value with(Payload base, const Payload& overrides) {
  // Only the top level is merged: an override of a nested member, such as a list, replaces it
  // whole. Both payloads must be JSON objects.
  for (const auto& [key, value] : *overrides.value.object()) base.value.set(key, value);
  return base.value;
}

std::string made(const engine::Events& events, std::string_view key) {
  // Only the first event is looked at, so this does not suit an id that a later event carries.
  return events.at(0).payload[key].string_or();
}

// Rates are in hundredths of a percent, so 1000 is 10 %. Only wine names a rate of its own; the
// other items fall back to the default, `food`.
TillTest::TillTest() {
  set("tax.rates", R"([{"id":"food","bp":1000,"toGoBp":500},{"id":"drinks","bp":2000}])");
  set("tax.defaultRateId", "food");
  load_catalog("house", fill(R"({"brands":[{"brand":"house","sections":[{"id":"all","items":$}]}]})",
                             menu_items().dump()));
}

std::string TillTest::open_order(const Payload& overrides, Here where) {
  const json::Object order{
      {"orderType", "dine_in"}, {"channel", "dine_in"}, {"brand", "house"}, {"tableId", "t1"}};
  // The id comes from the event itself, not from its payload, so `made` is no use here.
  return *submit("order.open", with(order, overrides), where).front().order_id;
}

json::Value TillTest::entry(const std::string& order_id, const std::string& item_id, i64 qty,
                            const Payload& overrides) const {
  // The unit price is the bare menu price. Adding `with_cheese` to a burger leaves it at 1200,
  // with the 150 stated only in the modifier.
  const json::Object line{{"orderId", order_id},
                          {"catalogItemId", item_id},
                          {"brand", "house"},
                          {"qty", qty},
                          {"unitPriceMinor", menu_price(item_id)}};
  return with(line, overrides);
}

std::string TillTest::add(const std::string& order_id, const std::string& item_id, i64 qty,
                          const Payload& overrides, Here where) {
  return made(submit("item.add", entry(order_id, item_id, qty, overrides), where), "orderItemId");
}

void TillTest::send(const std::string& order_id, Here where) {
  submit("order.send", json::Object{{"orderId", order_id}}, where);
}

std::string TillTest::discount(const std::string& order_id, const std::optional<std::string>& line_id,
                               i64 amount_minor, Here where) {
  // The kind is fixed to an amount, so a value of 200 means 200 minor units, not a percentage.
  // Without a line id, the discount is for the whole order.
  const json::Object payload{{"orderId", order_id},
                             {"orderItemId", line_id},
                             {"kind", "amount"},
                             {"value", amount_minor},
                             {"reason", "regular"}};
  return made(submit("discount.apply", payload, where), "discountId");
}

std::string TillTest::open_register(i64 float_minor, Here where) {
  return made(submit("register.open", json::Object{{"openingFloatMinor", float_minor}}, where), "sessionId");
}

std::string TillTest::bill(i64 total_minor, Here where) {
  auto order_id = open_order("{}", where);
  // A mint costs 1, so the quantity is the total: a bill of 2500 is one line of 2500 mints.
  add(order_id, "mint", total_minor, "{}", where);
  return order_id;
}

json::Value TillTest::tender(const std::string& order_id, std::string_view method, i64 amount_minor,
                             const Payload& overrides) {
  return with(json::Object{{"orderId", order_id}, {"method", method}, {"amountMinor", amount_minor}},
              overrides);
}

engine::Events TillTest::pay_by(const std::string& order_id, std::string_view method, i64 amount_minor,
                                const Payload& overrides, Here where) {
  return submit("tender.apply", tender(order_id, method, amount_minor, overrides), where);
}

std::vector<std::string> TillTest::split_into_checks(const std::string& order_id, const Payload& parts,
                                                     Here where) {
  submit("order.split", json::Object{{"orderId", order_id}, {"checks", parts.value}}, where);
  // Read from the table by `seq`, so that the ids line up with `parts`.
  return must(db().all<std::string>("SELECT id FROM checks WHERE order_id = ?1 ORDER BY seq", order_id));
}

std::vector<std::string> TillTest::split_into_orders(const std::string& order_id, const Payload& parts,
                                                     Here where) {
  const auto events =
      submit("order.split_orders", json::Object{{"orderId", order_id}, {"children", parts.value}}, where);
  // The children's ids are in the last event of the split, not in the first, where `made` would
  // look.
  return must(json::from_value<std::vector<std::string>>(events.back().payload["childOrderIds"]));
}

engine::Events TillTest::pay(const std::string& order_id, i64 amount_minor, const Payload& overrides,
                             Here where) {
  // Opens a register only when no session is open, so a second payment joins the first one's
  // session. A test that needs an opening float calls `open_register` beforehand; `pay_by` leaves
  // the register alone.
  if (rows("SELECT id FROM register_sessions WHERE closed_at IS NULL").empty()) open_register(0, where);
  return pay_by(order_id, "card", amount_minor, overrides, where);
}

std::string TillTest::add_customer(const std::string& name, const std::string& vat_treatment, Here where) {
  set("customers.enabled", "true");
  const json::Object fields{{"kind", "company"}, {"displayName", name}, {"vatTreatment", vat_treatment}};
  return made(submit("customer.create", json::Object{{"fields", fields}}, where), "customerId");
}

i64 TillTest::total(const std::string& order_id) {
  // Computed from the database as it is now, so it reflects the commands submitted so far.
  return must(projection::order_total(db(), order_id));
}

}  // namespace tessaron::test
