// One day with discounts on lines and on whole orders, worked out by hand, read by every report that shows
// its revenue. Each must come to the same figure, and split it by brand and channel the same way.
#include <map>

#include "projection/order_tally.h"
#include "queries/daily_close.h"
#include "queries/day_summary.h"
#include "queries/item_report.h"
#include "queries/sales_report.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Object;
using namespace queries;

class OneDay : public TillTest {
 protected:
  OneDay() {
    load_catalog("bar", R"({"brands":[{"brand":"bar","sections":[{"id":"all","items":[
                             {"id":"spritz","name":{"en":"Spritz"},"priceMinor":700}]}]}]})");
    set("charges", R"([
      {"id":"service","label":"Service","basis":"percent","percentBp":1000,"channels":["dine_in"]},
      {"id":"regulars","label":"Regulars","kind":"discount","basis":"percent","percentBp":1000,
       "channels":["takeaway"]}])");

    // 1200 + (450 - 50) + 700 = 2300 of goods, and 100 off the whole order, spread by what each line sold
    // for: 52 (remainder 400), 17 (900) and 30 (1000), whose largest remainder takes the unit left over.
    // House sells 1148 + 383 = 1531, the bar 700 - 31 = 669. Service, 220, is no part of the revenue.
    act_as("waiter");
    const auto table = open_order(R"({"guestCount":2})");
    add(table, "burger");
    discount(table, add(table, "beer"), 50);
    add(table, "spritz", 1, R"({"brand":"bar","unitPriceMinor":700})");
    discount(table, std::nullopt, 100);

    // 600 - 100 = 500 of soup, and the regulars' 10 % of that off the order: 450.
    act_as("owner");
    const auto to_go = open_order(R"({"orderType":"take_away","channel":"takeaway","tableId":null})");
    discount(to_go, add(to_go, "soup", 2), 100);
  }

  static constexpr std::string_view today = "2026-03-10";
  static constexpr DateRange only_today{today, today};
};

TEST_F(OneDay, EveryReportComesToTheSameRevenueAndSplitsItAlike) {
  const auto summary = must(query_day_summary(db(), today));
  EXPECT_EQ(json::to_value(summary.revenue), parsed(R"([
    {"brand":"bar","channel":"dine_in","grossMinor":669},
    {"brand":"house","channel":"dine_in","grossMinor":1531},
    {"brand":"house","channel":"takeaway","grossMinor":450}])"));
  // 50 and 100 on lines, 100 on the table's order and 50 for the regulars: 2950 of items less 300 is 2650.
  EXPECT_EQ(summary.reductions.discounts_minor, 300);

  const auto close = must(daily_close_view(db(), today));
  EXPECT_EQ(json::to_value(close.revenue), json::to_value(summary.revenue));
  EXPECT_EQ(json::to_value(close.item_sales), parsed(R"([
    {"brand":"bar","catalogItemId":"spritz","daypart":null,"qty":1,"grossMinor":700,"discountMinor":31,
     "netMinor":669},
    {"brand":"house","catalogItemId":"beer","daypart":null,"qty":1,"grossMinor":450,"discountMinor":67,
     "netMinor":383},
    {"brand":"house","catalogItemId":"burger","daypart":null,"qty":1,"grossMinor":1200,"discountMinor":52,
     "netMinor":1148},
    {"brand":"house","catalogItemId":"soup","daypart":null,"qty":2,"grossMinor":600,"discountMinor":150,
     "netMinor":450}])"));

  // Trends: the day's gross, and the rows its filters add up.
  const auto days = must(range_days_report(db(), only_today));
  ASSERT_EQ(days.size(), 1);
  EXPECT_EQ(days[0].gross_minor, 2650);
  EXPECT_EQ(days[0].reductions.discounts_minor, 300);
  EXPECT_EQ(days[0].charges_minor, 220);
  EXPECT_EQ(json::to_value(must(range_revenue_report(db(), only_today))), parsed(R"([
    {"businessDate":"2026-03-10","brand":"bar","channel":"dine_in","platform":null,"grossMinor":669},
    {"businessDate":"2026-03-10","brand":"house","channel":"dine_in","platform":null,"grossMinor":1531},
    {"businessDate":"2026-03-10","brand":"house","channel":"takeaway","platform":null,"grossMinor":450}])"));

  // Staff: each server's orders after all of their discounts, 2200 and 450.
  const auto staff = must(staff_sales_report(db(), only_today));
  ASSERT_EQ(staff.size(), 2);
  EXPECT_EQ(staff[0].staff_id, "waiter");
  EXPECT_EQ(staff[0].revenue_minor, 2200);
  EXPECT_EQ(staff[1].staff_id, "owner");
  EXPECT_EQ(staff[1].revenue_minor, 450);
}

/// What the Sales tab says of each item over all its rows, gross, discount and net, by brand and item.
std::map<std::string, std::array<i64, 3>> sold_items(const std::vector<ReportItemRow>& rows) {
  std::map<std::string, std::array<i64, 3>> items;
  for (const auto& row : rows) {
    auto& item = items[row.brand + "/" + row.catalog_item_id];
    item[0] += row.gross_minor;
    item[1] += row.discount_minor;
    item[2] += row.net_minor;
  }
  return items;
}

std::map<std::string, std::array<i64, 3>> closed_items(const DailyCloseView& close) {
  std::map<std::string, std::array<i64, 3>> items;
  for (const auto& row : close.item_sales) {
    auto& item = items[row.brand + "/" + row.catalog_item_id];
    item[0] += row.gross_minor;
    item[1] += row.discount_minor;
    item[2] += row.net_minor;
  }
  return items;
}

TEST_F(OneDay, TheSalesTabTakesEachLinesShareOfItsOrdersDiscountOffAsTheOtherTabsDo) {
  // A burger whose order was given away whole: the day, the trends and the staff count nothing of it.
  const auto given_away = open_order();
  add(given_away, "burger");
  discount(given_away, std::nullopt, 1200);
  send(given_away);

  const std::map<std::string, std::array<i64, 3>> expected{
      {"bar/spritz", {700, 31, 669}},
      {"house/beer", {450, 67, 383}},
      {"house/burger", {2400, 1252, 1148}},
      {"house/soup", {600, 150, 450}},
  };
  const auto all_agree = [&](std::string_view when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(closed_items(must(daily_close_view(db(), today))), expected);
    EXPECT_EQ(sold_items(must(item_sales_report(db(), only_today))), expected);
    EXPECT_EQ(sold_items(must(item_sales_report_from_lines(db(), only_today))), expected);
    // And the item's own page.
    std::array<i64, 2> burger{};
    for (const auto& row : must(item_history_report(db(), only_today, "house", "burger"))) {
      burger[0] += row.gross_minor;
      burger[1] += row.discount_minor;
    }
    EXPECT_EQ(burger, (std::array<i64, 2>{2400, 1252}));

    i64 day = 0;
    for (const auto& row : must(query_day_summary(db(), today)).revenue) day += row.gross_minor;
    EXPECT_EQ(day, 2650);
    EXPECT_EQ(must(range_days_report(db(), only_today)).at(0).gross_minor, 2650);
    i64 staff = 0;
    for (const auto& row : must(staff_sales_report(db(), only_today))) staff += row.revenue_minor;
    EXPECT_EQ(staff, 2650);
  };
  all_agree("while the orders are open");

  // Closed, the orders are read from the tallies that the engine keeps of them.
  act_as("owner");
  for (const auto& order : must(db().all<std::string>("SELECT id FROM orders ORDER BY id"))) {
    if (const auto due = total(order); due > 0)
      pay(order, due);
    else
      submit("order.close", Object{{"orderId", order}});
  }
  must(db().transaction([&] { return projection::fold_all_orders(db()); }));
  ASSERT_EQ(rows("SELECT COUNT(*) FROM orders_to_tally"), "0");
  all_agree("once they are closed and tallied");
}

TEST_F(OneDay, ADiscountLargerThanTheGoodsTakesThemToNothingInEveryReport) {
  const auto order = open_order();
  add(order, "soup");
  discount(order, std::nullopt, 300);
  add(order, "mint");
  tamper(fill("UPDATE discounts SET amount_minor = 5000 WHERE order_id = '$'", order));

  // The 301 of goods are gone, whatever more was taken off; the other orders still come to 2650.
  EXPECT_EQ(must(range_days_report(db(), only_today)).at(0).gross_minor, 2650);
  i64 by_brand = 0;
  for (const auto& row : must(range_revenue_report(db(), only_today))) by_brand += row.gross_minor;
  EXPECT_EQ(by_brand, 2650);
  i64 summary = 0;
  for (const auto& row : must(query_day_summary(db(), today)).revenue) summary += row.gross_minor;
  EXPECT_EQ(summary, 2650);
}

}  // namespace
}  // namespace tessaron::test
