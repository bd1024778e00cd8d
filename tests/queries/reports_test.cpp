// A weekend in Berlin, in whose night the clocks go forward. Every figure was worked out by hand.
#include <regex>

#include "base/text.h"
#include "projection/order_tally.h"
#include "queries/daily_close.h"
#include "queries/day_summary.h"
#include "queries/event_search.h"
#include "queries/item_report.h"
#include "queries/register.h"
#include "queries/sales_report.h"
#include "queries/service_report.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;
using namespace queries;

constexpr std::string_view saturday = "2026-03-28";
constexpr std::string_view sunday = "2026-03-29";
constexpr DateRange weekend{saturday, sunday};

/// The rows without their keys, such as "cash null 2740 0", separated by "; ".
template <class Row>
std::string table(const std::vector<Row>& rows) {
  // Keys, braces and quotes go and commas become spaces, so {"qty":2,"name":"Soup"} reads 2 Soup.
  // A null stays as the word null, and a comma inside a text turns into a space too.
  const std::regex keys_and_quotes(R"("\w+":|[{}"])");
  std::vector<std::string> lines;
  for (const auto& row : rows) {
    lines.push_back(replace_all(std::regex_replace(json::to_text(row), keys_and_quotes, ""), ",", " "));
  }
  return join(lines, "; ");
}

// A query that fails gives the text of its outcome in place of rows, so the comparison shows it.
template <class Row>
std::string table(const Result<std::vector<Row>>& rows) {
  return rows ? table(*rows) : outcome_text(rows.error());
}

// The constructor plays the whole weekend in order, as later steps use ids that earlier ones
// stored: Sunday's return needs the beers and the card payment of Saturday's dinner. An amount
// changed here moves the expected figures of several tests.
class Weekend : public TillTest {
 protected:
  Weekend() {
    set("venue.timezone", "Europe/Berlin");
    set("venue.currency", "EUR");
    set("venue.currencyDigits", "2");
    set("charges", R"([{"id":"service","label":"Service","basis":"percent","percentBp":1000,
                        "channels":["dine_in"]}])");
    // Berlin is one hour ahead of UTC until 01:00 UTC on the 29th and two hours after that, so
    // this is 18:00 by the wall clock.
    at("28T17:00");
    saturday_session = open_register();
    dinner_for_four();
    shared_bill_into_the_night();
    sunday_morning();
  }

  /// A day of March and a time in UTC.
  void at(std::string_view time) { clock.set(*parse_timestamp(fmt::format("2026-03-{}:00Z", time))); }

  /// 2400 + 900 - 100 - 320 = 2880, with 288 service.
  void dinner_for_four() {
    at("28T18:00");
    act_as("waiter");
    dinner = open_order(R"({"guestCount":4})");
    add(dinner, "burger", 2);
    beers = add(dinner, "beer", 2);
    const auto soup = add(dinner, "soup");
    const auto wine = add(dinner, "wine");
    send(dinner);
    // The waiter takes the wine off and the manager approves, so the staff report shows the 995
    // twice, once as taken and once as approved.
    submit("item.void",
           fill(R"({"orderItemId":"$","reason":"corked","approval":$})", wine, approval_by("manager")));
    act_as("owner");
    // The owner acts from here on, so the 300 of the comp and the 420 of discounts count for the
    // owner, while the order's revenue stays with the waiter.
    submit("item.comp", Object{{"orderItemId", soup}, {"reason", "cold"}});
    discount(dinner, beers, 100);
    discount(dinner, std::nullopt, 320);

    const auto ticket = rows("SELECT id FROM kds_tickets");
    for (const auto& [time, state] : {std::pair{"28T18:02", "in_progress"}, {"28T18:12", "ready"}}) {
      at(time);
      submit("ticket.bump", Object{{"ticketId", ticket}, {"to", state}});
    }
    at("28T20:15");
    dinner_card = made(pay_by(dinner, "card", 3168, R"({"tipMinor":200})"), "tenderId");
  }

  /// 2400 with 240 service, split twice over and paid at ten past three.
  void shared_bill_into_the_night() {
    at("28T20:10");
    const auto order = open_order(R"({"guestCount":2,"tableId":"t2"})");
    add(order, "burger", 2);
    const auto shares = R"([{"amountMinor":2000,"guestCount":1},{"amountMinor":640,"guestCount":1}])";
    split_into_orders(order, shares);
    // Undone and then split again, so that the reports have to count the 2640 once, whatever the
    // shared order and its first pair of shares left behind.
    submit("order.unsplit_orders", Object{{"orderId", order}});
    const auto parts = split_into_orders(order, shares);

    soup_to_go = open_order(R"({"orderType":"take_away","channel":"takeaway","tableId":null})");
    add(soup_to_go, "soup");
    pay_by(soup_to_go, "cash", 100);

    // It is 03:10 by the wall clock and still Saturday's business date. The drawer has taken 100 +
    // 2000 + 640 = 2740, and the soup owes 200 of its 300.
    at("29T01:10");
    pay_by(parts[0], "cash", 2000);
    pay_by(parts[1], "cash", 640);
    submit("register.close", R"({"countedMinor":2740,"zReportRef":"Z-1","openOrdersNote":"soup"})");
  }

  /// Nobody pays by card, but a beer of the night before goes back onto one.
  void sunday_morning() {
    at("29T08:00");
    open_register();
    // This pays toward Saturday's order, so it counts on Saturday as settled late and not in
    // Sunday's cash. 300 - 100 - 50 leaves 150 unsettled.
    pay_by(soup_to_go, "cash", 50);
    submit("return.apply", Object{{"orderId", dinner},
                                  {"lines", Array{Array{beers, 1000, true}}},
                                  {"refunds", Array{Array{dinner_card, 360}}},
                                  {"reason", "Unopened"}});
    const auto lunch = open_order();
    add(lunch, "burger");
    at("29T08:30");
    pay_by(lunch, "cash", 2000);
  }

  std::string saturday_session, dinner, dinner_card, beers, soup_to_go;
};

TEST_F(Weekend, TheSummaryTheCloseAndTheRegisterAgree) {
  // The items show 6000 before the 420 of discounts, and the revenue 5580 after them. The comped
  // soup and the voided wine are in neither.
  EXPECT_EQ(json::to_value(must(query_day_summary(db(), saturday))), parsed(R"({
    "businessDate":"2026-03-28", "ordersOpened":1, "ordersClosed":3, "ordersVoided":0, "ordersWrittenOff":0,
    "revenue":[{"brand":"house","channel":"dine_in","grossMinor":5280},
               {"brand":"house","channel":"takeaway","grossMinor":300}],
    "discountsMinor":420, "compsMinor":300, "voidsMinor":995, "roundingMinor":0,
    "settledLateMinor":50, "unsettledMinor":150, "writeOffsMinor":0,
    "charges":[{"chargeId":"service","label":"Service","channel":"dine_in","amountMinor":528}],
    "itemSales":[
      {"brand":"house","catalogItemId":"beer","name":"Beer","daypart":null,"qty":2,"grossMinor":900},
      {"brand":"house","catalogItemId":"burger","name":"Burger","daypart":null,"qty":4,"grossMinor":4800},
      {"brand":"house","catalogItemId":"soup","name":"Soup","daypart":null,"qty":1,"grossMinor":300}],
    "exemptOrderCount":0, "exemptGrossMinor":0})"));

  // 5580 of revenue and 528 of service are 2790 in cash, 3168 by card and 150 still owed.
  const auto close = must(daily_close_view(db(), saturday));
  EXPECT_EQ(table(close.payments), "card null 3168 200; cash null 2790 0");
  EXPECT_EQ(table(close.charges), "service Service 528");
  EXPECT_EQ(table(close.item_sales),
            "house beer null 2 900 180 720; house burger null 4 4800 240 4560; house soup null 1 300 0 300");
  const auto figures = json::to_value(close);
  EXPECT_EQ(figures, with(figures, R"({"zReportRefs":["Z-1"], "tipsMinor":200, "unsettledMinor":150,
                                       "currency":"EUR", "currencyDigits":2, "currencyMixed":false})"));

  // The drawer saw all of the cash but what was settled late.
  const auto drawer = json::to_value(must(register_session_row(db(), saturday_session)));
  EXPECT_EQ(drawer["expectedMinor"], 2790 - 50);
}

TEST_F(Weekend, TheCloseHasOneRowForACharge) {
  // The dinner's 288 moves to another channel while the shares' 240 stays. The summary keeps a row
  // for each channel, and the close adds them up to 528.
  tamper(fill("UPDATE orders SET channel = 'terrace' WHERE id = '$'", dinner));
  EXPECT_EQ(table(must(query_day_summary(db(), saturday)).charges),
            "service Service dine_in 240; service Service terrace 288");
  EXPECT_EQ(table(must(daily_close_view(db(), saturday)).charges), "service Service 528");
}

TEST_F(Weekend, ARefundCountsOnItsDayEvenIfItsMethodTookNothing) {
  // No card was charged on Sunday, so its row holds only the refund of Saturday's payment. The
  // cash is the lunch, 1200 and 120 of service; the 680 of change is left out.
  EXPECT_EQ(table(must(daily_close_view(db(), sunday)).payments), "card null -360 0; cash null 1320 0");
  EXPECT_EQ(table(payment_mix_report(db(), {sunday, sunday})),
            "card null null -360 0; cash null null 1320 0");
  EXPECT_EQ(table(payment_mix_report(db(), weekend)), "card null null 2808 200; cash null null 4110 0");
}

TEST_F(Weekend, APaymentRefundedInFullKeepsItsRowAndNetsOnlyItsOwnOption) {
  at("29T09:00");
  const auto amex = made(pay_by(bill(2000), "card", 2000, R"({"methodId":"amex"})"), "tenderId");
  submit("refund.apply", Object{{"originalTenderId", amex}, {"amountMinor", 2000}, {"reason", "wrong card"}});
  // The mix has a row for each option of a method, so amex nets 2000 - 2000 = 0 and the dinner's
  // refund stays on the row without an option. The close has no options and merges both into -360.
  EXPECT_EQ(table(payment_mix_report(db(), {sunday, sunday})),
            "card null null -360 0; card null amex 0 0; cash null null 1320 0");
  EXPECT_EQ(table(must(daily_close_view(db(), sunday)).payments), "card null -360 0; cash null 1320 0");
}

TEST_F(Weekend, ASharedBillIsSoldOnceAndOrderDiscountsComeOffTheGross) {
  // Saturday's 5580 is the summary's revenue: the dinner's 320 off the whole order comes off here too.
  EXPECT_EQ(table(range_days_report(db(), weekend)),
            "2026-03-28 5580 5808 3 0 6 420 300 995 200 528; 2026-03-29 1200 1320 1 0 0 0 0 0 0 120");
  EXPECT_EQ(table(range_revenue_report(db(), weekend)),
            "2026-03-28 house dine_in null 5280; 2026-03-28 house takeaway null 300; "
            "2026-03-29 house dine_in null 1200");
  EXPECT_EQ(table(item_history_report(db(), weekend, "house", "burger")),
            "2026-03-28 dine_in null 4 4000 null 4800 240; 2026-03-29 dine_in null 1 1000 null 1200 0");
  // The owner took the dinner's card payment, yet its tip of 200 goes to the waiter, whose order
  // it was. The manager has a row for the approved void alone.
  EXPECT_EQ(
      table(staff_sales_report(db(), weekend)),
      "owner 3900 4 2 0 420 0 300 0 0 0; waiter 2880 1 4 200 0 0 0 0 995 0; manager 0 0 0 0 0 0 0 0 0 995");
  EXPECT_EQ(table(range_days_report(db(), {sunday, saturday})), "");
}

TEST_F(Weekend, ItemsGoByTheirNewestNameWithCostsAndReturnsBesideThem) {
  // Only Sunday's burger is late enough to be renamed, yet all five will read Smash. Half of the
  // beers' cost of 301 is 150.5, which rounds up to 151.
  tamper(R"(UPDATE order_items SET name = 'Smash' WHERE created_at > '2026-03-29T06';
            UPDATE order_items SET cost_stamped = 1, cost_minor = IIF(catalog_item_id = 'beer', 301, NULL))");
  // Changed beneath the projection, so the lines are tallied again.
  tamper("DELETE FROM item_tallies");
  must(projection::fill_tallies(db()));
  // The dinner's 320 off the whole order falls to the burgers as 240 and to the beers as 80, beside their
  // own 100. Their 800 are 727 without VAT. Half of the line came back: 400, or 364 without VAT, at a cost
  // of 151.
  EXPECT_EQ(table(item_sales_report(db(), weekend)),
            "house burger Smash dine_in null null null 5 5000 null 6000 240 5760 0 0 0 3 0 0 0 0; "
            "house beer Beer dine_in null null null 2 2000 null 900 180 720 301 727 1 0 1000 400 364 151; "
            "house soup Soup takeaway null null null 1 1000 null 300 0 300 0 0 0 1 0 0 0 0");
  // The beer was sold on Saturday, so on Sunday its row has nothing sold and only the return.
  EXPECT_THAT(
      table(item_sales_report(db(), {sunday, sunday})),
      testing::EndsWith("; house beer Beer dine_in null null null 0 0 null 0 0 0 0 0 0 0 1000 400 364 151"));
}

TEST_F(Weekend, HoursFollowTheWallClockAndGuestsStayThroughQuietOnes) {
  // Orders count in the hour they closed, with their service: 21:15 for the dinner, 03:10 for the
  // shares. Rows go by the number of the hour, so the end of the night comes first.
  EXPECT_EQ(table(hourly_report(db(), saturday)), "3 2640 2; 21 3168 1");
  EXPECT_EQ(table(hourly_report(db(), sunday)), "10 1320 1");
  // There was no two o'clock.
  EXPECT_EQ(table(occupancy_report(db(), saturday)),
            "0 2 2; 1 2 2; 3 2 2; 19 4 1; 20 4 1; 21 6 3; 22 2 2; 23 2 2");
}

TEST_F(Weekend, DurationsAreNearestRanksOfWhatWasStamped) {
  // A nearest rank is one of the measured values and no average: t1 was taken for 1800 and for
  // 8100 seconds, and those are its figures.
  EXPECT_EQ(table(table_turns_report(db(), weekend)), "t1 2 1800 8100 4 1; t2 2 18000 18000 2 2");
  tamper("DELETE FROM kds_tickets WHERE started_at IS NULL");
  EXPECT_THAT(table(service_times_report(db(), weekend)),
              testing::EndsWith(" 1 1 120 120 1 600 600 0 0 0 0 0 0"));

  // One closing time does not parse and the other lies before the opening, and neither gives a
  // duration.
  tamper("UPDATE orders SET closed_at = IIF(table_id = 't1', 'never', '2026-01-01T00:00:00Z')");
  EXPECT_EQ(table(table_turns_report(db(), weekend)), "");
}

TEST_F(Weekend, OnlyASecondCurrencyMakesADayMixed) {
  tamper("UPDATE orders SET currency = NULL, currency_digits = NULL WHERE channel = 'takeaway'");
  // The seven are the dinner, the lunch, the shared order and the two shares of each of its two
  // splits. The soup has no stamp, and that does not count as a second currency.
  EXPECT_EQ(table(money_stamps_in_range(db(), weekend)), "EUR 2 7; 1");
  EXPECT_EQ(must(daily_close_view(db(), saturday)).currency, "EUR");

  tamper("UPDATE orders SET currency = 'USD' WHERE channel = 'takeaway'");
  const auto close = must(daily_close_view(db(), saturday));
  EXPECT_TRUE(close.currency_mixed);
  EXPECT_EQ(close.currency, std::nullopt);
}

TEST_F(Weekend, TheLogIsSearchedNewestFirstAndSaysWhenItWasCut) {
  const std::vector<std::string> types{"register.opened", "register.closed"};
  const auto all = must(search_event_log(db(), {}, types, 3));
  // Three events match, and a limit that they just fill cuts nothing. With a limit of two,
  // Saturday's opening is dropped.
  EXPECT_FALSE(all.truncated);
  const auto newest = must(search_event_log(db(), {}, types, 2));
  EXPECT_TRUE(newest.truncated);
  ASSERT_EQ(newest.rows.size(), 2);
  EXPECT_EQ(newest.rows[0].business_date, sunday);
  EXPECT_EQ(newest.rows[1].event_type, "register.closed");

  const auto voided = must(search_event_log(db(), {.actor_staff_id = "waiter", .text = " CORKED "}, {}, 9));
  ASSERT_EQ(voided.rows.size(), 1);
  EXPECT_EQ(voided.rows[0].order_id, dinner);
  EXPECT_TRUE(voided.rows[0].order_number && voided.rows[0].actor_name);

  // The range goes by business date, so the two payments are the soup's 50 and the lunch. The
  // shares paid at 03:10 belong to Saturday.
  EXPECT_THAT(table(count_event_types(db(), {.from = std::string(sunday)})),
              testing::StartsWith("tender.applied 2; "));
  EXPECT_EQ(table(count_event_types(db(), {.text = "corked"})), "item.voided 1");
}

}  // namespace
}  // namespace tessaron::test
