#pragma once

// Three days of two brands, sold at the till and through two delivery platforms, with a house discount and a
// charge by the guest, discounts on lines and on whole orders, lines voided, comped and returned, and an
// order voided. The range reports' figures were read off it before their queries were last rewritten, and
// must not move.
#include <regex>

#include "base/text.h"
#include "support/engine/external_order_test.h"

namespace tessaron::test {

class ThreeDays : public ExternalOrderTest {
 protected:
  using Array = json::Array;
  using Object = json::Object;

  ThreeDays() {
    set("charges", R"([{"id":"house","label":"House","kind":"discount","basis":"percent","percentBp":500,
                        "channels":["dine_in"]},
                       {"id":"cover","label":"Cover","basis":"fixed_per_guest","amountMinor":150,
                        "channels":["dine_in"]},
                       {"id":"service","label":"Service","basis":"percent","percentBp":1000,
                        "channels":["dine_in","takeaway"]}])");
    load_catalog("bar", R"({"brands":[{"brand":"bar","sections":[{"id":"all","items":[
                             {"id":"spritz","name":{"en":"Spritz"},"priceMinor":700}]}]}]})");
    // The day before the range, whose lines must not count, though one of them comes back within it.
    at("09T12:00");
    const auto earlier = open_order();
    const auto earlier_beer = add(earlier, "beer", 2);
    discount(earlier, earlier_beer, 90);
    const auto earlier_card = made(pay(earlier, total(earlier)), "tenderId");

    at("10T12:00");
    act_as("waiter");
    const auto table = open_order(R"({"guestCount":3})");
    add(table, "burger", 2);
    const auto beer = add(table, "beer", 3);
    discount(table, beer, 50);
    const auto taken_back = discount(table, beer, 70);
    submit("discount.remove", Object{{"discountId", taken_back}});
    discount(table, beer, 30);
    const auto spritz = add(table, "spritz", 2, R"({"brand":"bar","unitPriceMinor":700})");
    discount(table, spritz, 120);
    const auto wine = add(table, "wine");
    const auto soup = add(table, "soup");
    send(table);
    submit("item.void",
           fill(R"({"orderItemId":"$","reason":"corked","approval":$})", wine, approval_by("manager")));
    act_as("owner");
    submit("item.comp", Object{{"orderItemId", soup}, {"reason", "cold"}});
    discount(table, std::nullopt, 200);
    const auto card = made(pay(table, total(table)), "tenderId");

    const auto to_go = open_order(R"({"orderType":"take_away","channel":"takeaway","tableId":null})");
    discount(to_go, add(to_go, "soup", 2), 100);
    add(to_go, "spritz", 1, R"({"brand":"bar","unitPriceMinor":700})");
    pay(to_go, total(to_go));

    const auto walked_out = open_order(R"({"tableId":"t2"})");
    discount(walked_out, add(walked_out, "burger"), 100);
    submit("order.void", Object{{"orderId", walked_out}, {"reason", "left"}});

    // Through the platforms: one order of the house, one of both brands.
    at("10T18:00");
    const auto bikes = accept("b1");
    sync("b1", "picked_up");
    accept("s1", R"({"platform":"scooters","brand":null,"totalMinor":1700,"items":[
        {"externalId":"l1","brand":"house","catalogItemId":"burger","name":"Burger","qty":1,"unitPriceMinor":1000},
        {"externalId":"l2","brand":"bar","catalogItemId":"spritz","name":"Spritz","qty":1,"unitPriceMinor":700}]})");

    // The next day a beer comes back, with its share of the discount, and one of the day before.
    at("11T12:00");
    submit("return.apply", Object{{"orderId", table},
                                  {"lines", Array{Array{beer, 1000, true}}},
                                  {"refunds", Array{Array{card, 400}}},
                                  {"reason", "Flat"}});
    submit("return.apply", Object{{"orderId", earlier},
                                  {"lines", Array{Array{earlier_beer, 1000, false}}},
                                  {"refunds", Array{Array{earlier_card, 405}}},
                                  {"reason", "Flat"}});
    const auto lunch = open_order();
    add(lunch, "burger");
    add(lunch, "spritz", 1, R"({"brand":"bar","unitPriceMinor":700})");
    discount(lunch, std::nullopt, 150);
    pay(lunch, total(lunch));
    (void)bikes;
  }

  /// A day of March and a time in UTC.
  void at(std::string_view time) { clock.set(*parse_timestamp(fmt::format("2026-03-{}:00Z", time))); }

  /// The rows' values in the order of their fields, each row's separated by "; ".
  template <class Row>
  static std::string table(const std::vector<Row>& rows) {
    const std::regex keys_and_quotes(R"("\w+":|[{}"])");
    std::vector<std::string> lines;
    for (const auto& row : rows)
      lines.push_back(replace_all(std::regex_replace(json::to_text(row), keys_and_quotes, ""), ",", " "));
    return join(lines, "; ");
  }
};

}  // namespace tessaron::test
