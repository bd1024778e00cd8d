/*
 * Checks what the screens read about orders: the full view, the day's list, search, split families
 * and the kitchen board. Orders are mostly made through commands, and direct SQL sets up states
 * such as platform orders, tenders and refunds. The list tests name orders by tab and compare them
 * as one string, so both membership and order count. The last test measures the cost of the
 * statements as history grows.
 */
#include "queries/kitchen.h"
#include "queries/order_list.h"
#include "queries/order_view.h"
#include "support/engine/order_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

class OrderViews : public OrderTest {
 protected:
  // The table is explicitly null, and the name is what the list tests later recognise the order
  // by.
  void open_tab(const std::string& name) { open_order({{"tabName", name}, {"tableId", nullptr}}); }

  /// Makes the current order one that a platform sent.
  void from_platform(std::string_view scheduled_for_sql) {
    // Works on the order opened last, so it must be called before another is opened. The schedule
    // is pasted in as SQL, so callers pass NULL or a literal with its own quotes. The ready_soon
    // text is not valid JSON, and the reads still have to succeed with this row in place.
    tamper(fmt::format(R"(
      INSERT INTO external_orders (id, platform, status, scheduled_for, ready_soon, payment_type, total_minor,
                                   payload, received_at, updated_at)
      VALUES ('x{0}', 'bikes', 'accepted', {1}, 'not JSON', '', 0, '', '', '');
      UPDATE orders SET source = 'platform', external_ref = 'x{0}', note = 'ring twice' WHERE id = '{0}')",
                       order_id, scheduled_for_sql));
  }

  // A row without a tab name shows as "?", so it cannot slip through unnoticed.
  static std::string tabs_of(const auto& rows) {
    std::string names;
    for (const auto& row : rows) names += row.tab_name.value_or("?") + ";";
    return names;
  }

  std::string found(const queries::OrderSearch& search) {
    const auto result = must(queries::search_orders_in_period(db(), search));
    // The ellipsis marks a result that the limit cut short.
    return tabs_of(result.rows) + (result.truncated ? "…" : "");
  }

  std::string board(std::string_view date, bool include_served, std::optional<std::string> station = {}) {
    return tabs_of(must(queries::kds_tickets_of_day(db(), date, station, include_served)));
  }
};

TEST_F(OrderViews, TheViewResolvesWhatAScreenShouldNotHaveTo) {
  // An unknown id is an empty result, not an error; must() would fail on an error.
  EXPECT_FALSE(must(queries::order_view(db(), "none")));
  open_order({{"orderType", "delivery"}});
  add_line(500);
  fire();
  add_line(300);
  from_platform("NULL");
  // The stored values differ from what the view should report: a null quantity reads as 1000
  // thousandths, and to_go is true on this delivery order despite the stored 0. The stock
  // components count as moving stock once inventory.enabled is set.
  tamper(
      "UPDATE order_items SET qty_milli = NULL, to_go = 0, stock_components = '[{\"unit\": \"u\", \"per\": 1}]'");

  const auto order = view();
  EXPECT_EQ(order.platform, "bikes");
  // On a platform's order the stored note is shown as the customer's, and the staff note stays
  // empty.
  EXPECT_EQ(order.note, std::nullopt);
  EXPECT_EQ(order.customer_note, "ring twice");
  EXPECT_EQ(order.served_by_staff_id, "owner");
  ASSERT_EQ(order.items.size(), 2);
  EXPECT_EQ(order.items[0].kitchen_state, "new");
  EXPECT_EQ(order.items[1].fired_at, std::nullopt);
  EXPECT_EQ(order.items[1].qty_milli, 1000);
  EXPECT_TRUE(order.items[1].to_go);
  EXPECT_FALSE(order.items[1].moves_stock);
  set("inventory.enabled", "true");
  EXPECT_TRUE(view().items[1].moves_stock);
}

TEST_F(OrderViews, ALineFollowsTheKitchenOnTheTicketItWasFiredInto) {
  open_order();
  const auto soup = add_line(300);
  const auto bread = add_line(100);
  const auto ticket = fire();
  // Added after the ticket was fired, so this line has neither a fired time nor a kitchen state.
  const auto pending = add_line(200);
  submit("ticket.bump_item", json::Object{{"ticketId", ticket}, {"orderItemId", soup}, {"to", "ready"}});
  submit("item.void", json::Object{{"orderItemId", bread}, {"reason", "dropped"}, {"made", true}});

  const auto fired_at = rows("SELECT fired_at FROM kds_tickets WHERE id = ?1", ticket);
  std::vector<std::tuple<LineStatus, std::optional<std::string>, std::optional<TicketState>>> lines;
  for (const auto& line : view().items) lines.emplace_back(line.status, line.fired_at, line.kitchen_state);
  // A voided line keeps the time it was fired and its place on the board; the state is the dish's own.
  EXPECT_THAT(lines, testing::ElementsAre(testing::FieldsAre("fired", fired_at, "ready"),
                                          testing::FieldsAre("voided", fired_at, "new"),
                                          testing::FieldsAre("pending", std::nullopt, std::nullopt)));
  EXPECT_EQ(view().items[2].id, pending);
}

TEST_F(OrderViews, TheViewWritesNullForWhatIsAbsentExceptTheCustomersGroupAndPriceList) {
  open_order();
  add_line(500, std::nullopt);
  tamper("UPDATE order_items SET price_basis = NULL");
  // Marks null members with a suffix, so that a key without it is present with a value, and a key
  // that is left out differs from one written as null.
  const auto keys_of = [](const json::Value& value) {
    std::vector<std::string> keys;
    for (const auto& [key, member] : *value.object()) keys.push_back(key + (member.is_null() ? "=null" : ""));
    return keys;
  };
  const auto order = json::to_value(view());
  // The exact count makes a new or dropped key show up here. With a customer group and a price
  // list set, the same order has two more, 43.
  EXPECT_EQ(order.object()->size(), 41);
  EXPECT_THAT(keys_of(order),
              testing::IsSupersetOf({"parentOrderId=null", "platform=null", "ageVerifiedAt=null",
                                     "customerId=null", "customerVatExempt", "currency=null"}));
  EXPECT_THAT(keys_of(order), testing::Not(testing::Contains(testing::StartsWith("customerGroupId"))));
  const auto& line = order["items"][0];
  EXPECT_EQ(line.object()->size(), 24);
  // The column was set to null above, and the view reads that as a basis of 1.
  EXPECT_EQ(line["priceBasis"], 1);
  EXPECT_THAT(keys_of(line), testing::IsSupersetOf({"measure=null", "nameI18n", "course=null", "firedAt=null",
                                                    "kitchenState=null", "vatBp=null", "note=null"}));

  tamper(fmt::format(
      "UPDATE orders SET customer_group_id = 'regulars', price_list_id = 'happy' WHERE id = '{}'", order_id));
  const auto grouped = json::to_value(view());
  EXPECT_EQ(grouped.object()->size(), 43);
  EXPECT_EQ(grouped["priceListId"], "happy");
  // Reading the JSON back into the view's type shows that the optional keys survive the round
  // trip.
  EXPECT_EQ(must(json::from_value<OrderView>(grouped)).customer_group_id, "regulars");
}

TEST_F(OrderViews, PaidIsWhatTheTendersLeftAfterChangeAndRoundingAndRefundsStandApart) {
  set("payments.cashRounding", R"({"enabled": true, "incrementMinor": 5})");
  open_order();
  const auto dish = add_line(1000);
  const auto comped = add_line(250);
  submit("discount.apply",
         on_order(json::Object{{"orderItemId", dish}, {"kind", "amount"}, {"value", 100}, {"reason", "x"}}));
  submit("discount.apply",
         on_order(json::Object{{"orderItemId", comped}, {"kind", "amount"}, {"value", 50}, {"reason", "x"}}));
  submit("item.comp", json::Object{{"orderItemId", comped}, {"reason", "late"}});
  // The discount to remove is found by its amount, so the two discounts above must differ. The
  // charge is inserted already removed: the view lists it with an amount of 0.
  tamper(fmt::format(R"(
    UPDATE discounts SET removed = 1 WHERE amount_minor = 100;
    INSERT INTO order_charges (order_id, charge_id, label, kind, basis, amount_config_minor, removed, created_at)
    VALUES ('{0}', 'c1', 'cover', 'charge', 'fixed_per_order', 200, 1, '');
    INSERT INTO tenders (id, order_id, business_date, method, amount_minor, change_minor, rounding_minor,
                         tip_minor, staff_id, created_at)
    VALUES ('t1', '{0}', '', 'cash', 2000, 500, 0, 0, '', '');
    INSERT INTO refunds (id, original_tender_id, business_date, method, amount_minor, reason, staff_id, created_at)
    VALUES ('r1', 't1', '', 'cash', 300, '', '', ''))",
                     order_id));

  auto order = view();
  // The comped line and the discount on it count for nothing; the removed discount is not listed at all.
  EXPECT_EQ(order.total_minor, 1000);
  EXPECT_EQ(order.items.size(), 2);
  ASSERT_EQ(order.discounts.size(), 1);
  EXPECT_EQ(order.discounts[0].order_item_id, comped);
  ASSERT_EQ(order.charges.size(), 1);
  EXPECT_TRUE(order.charges[0].removed);
  EXPECT_EQ(order.charges[0].amount_minor, 0);
  // The tender left 2000 - 500 = 1500. The refund of 300 is shown on the tender and does not lower
  // what was paid.
  EXPECT_EQ(order.paid_minor, 1500);
  EXPECT_EQ(order.tenders.at(0).refunded_minor, 300);
  EXPECT_EQ(order.cash_due_minor, 0);

  // What is still owed is rounded as the venue rounds cash, halves up, and never owed back.
  const std::pair<i64, i64> dues[] = {{12, 10}, {13, 15}, {0, 0}, {-40, 0}};
  for (const auto& [due, cash_due] : dues) {
    // With 1500 paid, a line total of 1500 + due leaves exactly that much owed; a negative due
    // means the order is overpaid.
    tamper(fmt::format("UPDATE order_items SET line_total_minor = {} WHERE id = '{}'", 1500 + due, dish));
    EXPECT_EQ(view().cash_due_minor, cash_due) << due;
  }
  set("payments.cashRounding", R"({"enabled": true, "incrementMinor": 1})");
  EXPECT_EQ(view().cash_due_minor, 0);
  tamper(fmt::format("UPDATE order_items SET line_total_minor = 1512 WHERE id = '{}'", dish));
  // Steps of 1 leave 12 as it is, where steps of 5 gave 10.
  EXPECT_EQ(view().cash_due_minor, 12);
}

TEST_F(OrderViews, ARowCountsWhatWasGivenAwayRefundedAndLeftUnregistered) {
  open_order();
  add_line(1000);
  submit("item.comp", json::Object{{"orderItemId", add_line(250)}, {"reason", "late"}});
  // Fiscal receipts are expected for t1, t2 and t5. A blank reference counts as none, so t1 and t5
  // are missing theirs. Neither t3, which has no fiscal path, nor the card payment t4 is counted.
  tamper(fmt::format(R"(
    INSERT INTO tenders (id, order_id, business_date, method, amount_minor, fiscal_path, fiscal_receipt_ref,
                         staff_id, created_at)
    VALUES ('t1', '{0}', '', 'cash', 100, 'manual', '  ', '', ''), ('t2', '{0}', '', 'cash', 200, 'manual', '7', '', ''),
           ('t3', '{0}', '', 'cash', 300, NULL, NULL, '', ''),
           -- The Daisy rings cash only: a card paid under it is the card terminal's to fiscalise.
           ('t4', '{0}', '', 'card', 50, 'daisy', NULL, '', ''), ('t5', '{0}', '', 'cash', 50, 'daisy', NULL, '', '');
    INSERT INTO refunds (id, original_tender_id, business_date, method, amount_minor, reason, staff_id, created_at)
    VALUES ('r1', 't3', '', 'cash', 40, '', '', ''))",
                     order_id));

  const auto row = must(queries::orders_of_business_date(db(), "2026-03-10", true)).at(0);
  // Paid is the sum of all five tenders, 700, with the refund of 40 kept apart. The comped line is
  // left out of the item count and the total, and appears as 250 given away.
  EXPECT_THAT((std::array{row.item_count, row.total_minor, row.paid_minor, row.comp_minor, row.refunded_minor,
                          row.fiscal_expected, row.fiscal_missing}),
              testing::ElementsAre(1, 1000, 700, 250, 40, 3, 2));
}

TEST_F(OrderViews, ListsShowASplitByItsLiveChildren) {
  open_tab("parent");
  const auto parent = order_id;
  for (const auto name : {"undone", "1", "2"}) open_tab(name);
  const auto child = order_id;
  // Runs before "other" is opened, since the first update adopts all orders but the parent. The
  // tab "2" keeps its open status.
  tamper(fmt::format(R"(
    UPDATE orders SET parent_order_id = '{0}' WHERE id != '{0}';
    UPDATE orders SET status = CASE tab_name WHEN 'parent' THEN 'split' WHEN 'undone' THEN 'unsplit'
                                             WHEN '1' THEN 'closed' ELSE status END)",
                     parent));
  open_tab("other");

  // The day's list leaves out the split parent and the undone child, and with the flag set the
  // closed child as well. Search still finds the undone child.
  EXPECT_EQ(tabs_of(must(queries::orders_of_business_date(db(), "2026-03-10", false))), "other;2;1;");
  EXPECT_EQ(tabs_of(must(queries::orders_of_business_date(db(), "2026-03-10", true))), "other;2;");
  EXPECT_EQ(found({}), "other;2;1;undone;");
  // The family comes out the same from the parent or from a child, first child first; an order
  // outside any split has none.
  EXPECT_EQ(tabs_of(must(queries::split_family(db(), parent))), "1;2;");
  EXPECT_EQ(tabs_of(must(queries::split_family(db(), child))), "1;2;");
  EXPECT_EQ(tabs_of(must(queries::split_family(db(), order_id))), "");
}

TEST_F(OrderViews, SearchFindsByAnyHandleInAnyCase) {
  for (const auto name : {"Émile", "[vip]*", "Zoe"}) {
    open_tab(name);
    // Two days apart, the orders fall on the 10th, 12th and 14th, which the period searches rely
    // on.
    clock.advance(48h);
  }
  tamper(
      "UPDATE orders SET receipt_series = 'R', receipt_number = 1042, customer_id = 'c1' WHERE tab_name = 'Zoe'");

  // Surrounding spaces are ignored, and case is folded beyond ASCII, as É needs.
  EXPECT_EQ(found({.query = " éMI "}), "Émile;");
  // Matches the series and number written together, R1042, from its beginning.
  EXPECT_EQ(found({.query = "r104"}), "Zoe;");
  EXPECT_EQ(found({.query = "[VIP]*"}), "[vip]*;");
  EXPECT_EQ(found({.query = "z_%e"}), "Zoe;");
  EXPECT_EQ(found({.query = "?"}), "");
  EXPECT_EQ(found({.customer_id = "c1"}), "Zoe;");
  EXPECT_EQ(found({.from = "2026-03-12", .to = "2026-03-12"}), "[vip]*;");
  // A blank query filters nothing. Three rows under a limit of 3 are not marked as cut short; a
  // limit of 2 is.
  EXPECT_EQ(found({.query = "  ", .limit = 3}), "Zoe;[vip]*;Émile;");
  EXPECT_EQ(found({.limit = 2}), "Zoe;[vip]*;…");

  // Opened after midnight, it is also found under the day on the calendar.
  tamper("UPDATE orders SET business_date = '2026-03-11' WHERE tab_name = '[vip]*'");
  EXPECT_EQ(found({.from = "2026-03-12"}), "Zoe;[vip]*;");
}

TEST_F(OrderViews, OnlyWhatAPlatformStillWaitsForStaysOnTheNextDaysBoard) {
  const auto fire_tab = [&](const char* name) {
    open_tab(name);
    add_line(100);
    return fire();
  };
  fire_tab("tab");
  fire_tab("voided");
  submit("order.void", on_order(R"({"reason": "x"})"));
  fire_tab("cooking");
  from_platform("NULL");
  fire_tab("collected");
  from_platform("NULL");
  const auto pre_order = fire_tab("wanted");
  from_platform("'2026-03-11T12:00:00Z'");
  // Closing alone does not take a dish off its own day's board: "collected" still shows there, as
  // its ticket was never served.
  tamper("UPDATE orders SET status = 'closed' WHERE tab_name IN ('collected', 'wanted')");

  // On the next day "cooking" stays because its platform order is still open, and "wanted" because
  // it is scheduled for that day, though closed. The plain tab and the collected order drop off.
  EXPECT_EQ(board("2026-03-11", false), "cooking;wanted;");
  EXPECT_EQ(board("2026-03-11", false, "bar"), "");
  submit("ticket.bump", json::Object{{"ticketId", pre_order}, {"to", "served"}});
  // Once served, the pre-order leaves the later day's board even when served tickets are asked
  // for; on its own day it is still listed that way.
  EXPECT_EQ(board("2026-03-11", true), "cooking;");
  EXPECT_EQ(board("2026-03-10", false, "grill"), "tab;cooking;collected;");
  EXPECT_EQ(board("2026-03-10", true), "tab;cooking;collected;wanted;");
}

TEST_F(OrderViews, NothingOnTheTillsPathScansWhatGrowsWithHistory) {
  set("inventory.enabled", "true");
  // Each round ends by writing the order off and moving on a day, so open orders do not pile up
  // and what grows is history.
  const auto serve_a_table = [&] {
    open_order();
    add_line(100);
    const auto ticket_id = fire();
    submit("ticket.flag", json::Object{{"ticketId", ticket_id}, {"reason", "delay"}});
    submit("ticket.bump", json::Object{{"ticketId", ticket_id}, {"to", "ready"}});
    submit("ticket.revert", json::Object{{"ticketId", ticket_id}});
    const auto today = view().business_date;
    board(today, true);
    must(queries::orders_of_business_date(db(), today, true));
    must(queries::split_family(db(), order_id));
    must(queries::order_tickets(db(), order_id));
    submit("order.write_off", on_order(R"({"reason": "x"})"));
    clock.advance(24h);
  };
  const auto steps_of_a_table = [&] {
    std::map<std::string, int> steps;
    // Adds up the database's own step counts by SQL text, which do not vary with the machine's
    // speed as timings would.
    db().observe([&](const db::StatementCost& cost) { steps[std::string(cost.sql)] += cost.machine_steps; });
    serve_a_table();
    // The observer holds a reference to the local map, so it must be removed before the function
    // returns.
    db().observe({});
    return steps;
  };

  // A few days of history come first, so that the baseline is not taken on empty tables.
  for (int day = 0; day < 3; ++day) serve_a_table();
  auto early = steps_of_a_table();
  for (int day = 0; day < 20; ++day) serve_a_table();
  // Twenty more days may add at most 10 steps to a statement's total. A statement missing from the
  // baseline counts as 0 there, so it fails if it takes more than 10.
  for (const auto& [sql, steps] : steps_of_a_table()) EXPECT_LE(steps, early[sql] + 10) << sql;
}

}  // namespace
}  // namespace tessaron::test
