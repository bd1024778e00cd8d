// Three days of two brands, sold at the till and through two delivery platforms, with discounts on lines and
// on whole orders, lines voided, comped and returned, and an order voided. The figures of the item report
// were read off before its query was last rewritten, and must not move.
#include "queries/item_report.h"

#include <regex>

#include "base/text.h"
#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;
using namespace queries;

class ThreeDays : public ExternalOrderTest {
 protected:
  ThreeDays() {
    load_catalog("bar", R"({"brands":[{"brand":"bar","sections":[{"id":"all","items":[
                             {"id":"spritz","name":{"en":"Spritz"},"priceMinor":700}]}]}]})");
    // The day before the range, whose lines must not count, though one of them comes back within it.
    at("09T12:00");
    const auto earlier = open_order();
    const auto earlier_beer = add(earlier, "beer", 2);
    discount(earlier, earlier_beer, 90);
    const auto earlier_card = made(pay(earlier, 810), "tenderId");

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
  std::string report(DateRange range) {
    const std::regex keys_and_quotes(R"("\w+":|[{}"])");
    std::vector<std::string> rows;
    for (const auto& row : must(item_sales_report(db(), range)))
      rows.push_back(replace_all(std::regex_replace(json::to_text(row), keys_and_quotes, ""), ",", " "));
    return join(rows, "; ");
  }
};

TEST_F(ThreeDays, TheItemReportKeepsItsFigures) {
  tamper(R"(UPDATE order_items SET cost_stamped = 1,
                                   cost_minor = IIF(catalog_item_id = 'beer', 120, IIF(brand = 'bar', NULL, 300)))");
  // Brand, item, name, channel, daypart, customer group, platform, quantity and in thousandths, measure,
  // gross, discount, net, cost, the net of the costed lines without VAT, costed and uncosted lines, and what
  // came back: in thousandths, net, net of the costed lines without VAT, and its cost.
  EXPECT_EQ(report({"2026-03-10", "2026-03-11"}),
            "house burger Burger dine_in null null null 3 3000 null 3600 0 3600 600 3273 2 0 0 0 0 0; "
            "house burger Burger delivery null null bikes 2 2000 null 2600 0 2600 300 2364 1 0 0 0 0 0; "
            "bar spritz Spritz dine_in null null null 3 3000 null 2100 120 1980 0 0 0 2 0 0 0 0; "
            "house beer Beer dine_in null null null 3 3000 null 1350 80 1270 120 1155 1 0 2000 828 753 40; "
            "house burger Burger delivery null null scooters 1 1000 null 1000 0 1000 300 909 1 0 0 0 0 0; "
            "bar spritz Spritz takeaway null null null 1 1000 null 700 0 700 0 0 0 1 0 0 0 0; "
            "bar spritz Spritz delivery null null scooters 1 1000 null 700 0 700 0 0 0 1 0 0 0 0; "
            "house soup Soup takeaway null null null 2 2000 null 600 100 500 300 476 1 0 0 0 0 0");
  EXPECT_EQ(report({"2026-03-11", "2026-03-11"}),
            "house burger Burger dine_in null null null 1 1000 null 1200 0 1200 300 1091 1 0 0 0 0 0; "
            "bar spritz Spritz dine_in null null null 1 1000 null 700 0 700 0 0 0 1 0 0 0 0; "
            "house beer Beer dine_in null null null 0 0 null 0 0 0 0 0 0 0 2000 828 753 40");
  EXPECT_EQ(report({"2026-03-09", "2026-03-09"}),
            "house beer Beer dine_in null null null 2 2000 null 900 90 810 120 736 1 0 0 0 0 0");
}

}  // namespace
}  // namespace tessaron::test
