/*
 * Splits one order into child orders, either by lines or by amounts owed, and undoes the split
 * again. The fixture keeps the parent in order and the two children in first and second; split()
 * fills those in, and undo() works from first, so it needs an earlier split. The tests compare
 * totals before and after, because money must neither appear nor vanish while lines, discounts and
 * charges move. Other tests cover tickets, VAT exemption, payment and the requests that are
 * refused.
 */
#include "base/text.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

class Splits : public TillTest {
 protected:
  using Claims = std::vector<std::pair<std::string, i64>>;

  // members is pasted in straight after the lines array, so it must begin with its own comma, as
  // in ,"guestCount":3.
  static std::string taking(const Claims& claims, std::string_view members = "") {
    std::vector<std::string> lines;
    for (const auto& [line, qty] : claims) lines.push_back(fill(R"({"orderItemId":"$","qty":$})", line, qty));
    return fill(R"({"lines":[$]$})", join(lines, ","), members);
  }

  std::string request(std::string_view one, std::string_view other) {
    return fill(R"({"orderId":"$","children":[$,$]})", order, one, other);
  }

  /// Splits the order into `first` and `second`.
  engine::Events split(std::string_view one, std::string_view other) {
    // The child ids are read from the last event, in the order the children were requested.
    // Callers rely on that: first is always the child described by one.
    auto events = submit("order.split_orders", request(one, other));
    first = events.back().payload["childOrderIds"][0].string_or();
    second = events.back().payload["childOrderIds"][1].string_or();
    return events;
  }

  void split_one_from_two(const std::string& line) { split(taking({{line, 1}}), taking({{line, 2}})); }

  // The undo is asked for through a child, not through the parent.
  engine::Events undo() { return submit("order.unsplit_orders", json::Object{{"orderId", first}}); }

  // columns becomes part of the SQL text, while the order id is bound. Sorting by id puts a line
  // that kept its original id before the pieces cut from it.
  std::string lines_of(const std::string& order_id,
                       std::string_view columns = "qty, qty_milli, line_total_minor") {
    return rows(fmt::format("SELECT {} FROM order_items WHERE order_id = ?1 ORDER BY id", columns), order_id);
  }

  // Both charges apply to the bar channel, so order is replaced with a bar order once they are
  // set. Four guests make 400 of covers, and happy hour takes 10% off what the food comes to after
  // discounts.
  void open_with_charges() {
    set("charges",
        R"([{"id":"cover","label":"Cover","basis":"fixed_per_guest","amountMinor":100,"channels":["bar"]},
        {"id":"happy","label":"Happy hour","kind":"discount","basis":"percent","percentBp":1000,"channels":["bar"]}])");
    order = open_order(R"({"channel":"bar","guestCount":4})");
  }

  std::string order = open_order();
  std::string first;
  std::string second;
};

TEST_F(Splits, LinesMoveWithTheirPartOfDiscountsAndCharges) {
  open_with_charges();
  const auto soup = add(order, "soup", 3);
  discount(order, std::nullopt, 30);
  discount(order, soup, 90);
  // 900 of soup less 30 and 90 is 780; less 78 for happy hour is 702; plus 400 of covers is 1102.
  ASSERT_EQ(total(order), 1102);

  const auto events =
      split(taking({{soup, 1}}, R"(,"guestCount":3)"), taking({{soup, 2}}, R"(,"guestCount":1)"));
  EXPECT_EQ(types_of(events),
            "order.opened order.opened item.transferred item.transferred discount.applied discount.applied "
            "discount.applied discount.applied order.split_into_orders");
  // The last child to take from a line receives the original line with its id, so soup now names
  // the two portions in second. That is why later calls can use soup there.
  EXPECT_EQ(events.at(3).payload,
            parsed(fill(R"({"orderItemId":"$","toOrderId":"$","qty":2,"lineTotalMinor":600,
      "status":"pending","remainingQty":0,"remainingTotalMinor":0,"transferredByStaffId":"owner"})",
                        soup, second)));
  // One of three portions carries a third of each discount: 30 of the 90 and 10 of the 30. Happy
  // hour is 10% of the remaining 260, and three guests pay 300. The two children, 534 and 568, add
  // up to 1102.
  EXPECT_EQ(total(first), 300 - 30 - 10 - 26 + 300);
  EXPECT_EQ(total(second), 600 - 60 - 20 - 52 + 100);
  EXPECT_EQ(rows("SELECT status, order_number_suffix, guest_count, table_id FROM orders "
                 "WHERE order_number = (SELECT order_number FROM orders WHERE id = ?1) ORDER BY id",
                 order),
            "split|NULL|4|t1\nopen|1|3|t1\nopen|2|1|t1");

  // The parent's own discount on the line must not count a second time on the child.
  EXPECT_EQ(refusal("discount.apply",
                    fill(R"({"orderId":"$","orderItemId":"$","kind":"amount","value":541,"reason":""})",
                         second, soup)),
            "INVARIANT: discount 541 exceeds remaining value 540");

  // Undoing joins both pieces into the original line under its old id, and the parent's discounts
  // apply once again, not on top of the copies.
  EXPECT_EQ(types_of(undo()), "item.transferred item.transferred order.split_undone");
  EXPECT_EQ(lines_of(order, "id, qty, qty_milli, line_total_minor"), soup + "|3|3000|900");
  EXPECT_EQ(total(order), 1102);
  EXPECT_EQ(rows("SELECT status FROM orders WHERE ?1 IN (id, parent_order_id) ORDER BY id", order),
            "open\nunsplit\nunsplit");
  // The piece that was merged away must not leave behind a discount pointing at a line that no
  // longer exists.
  EXPECT_EQ(rows("SELECT id FROM discounts WHERE order_item_id NOT IN (SELECT id FROM order_items)"), "");

  // An undone order can be split again, and with the portions the other way round the total still
  // holds.
  split(taking({{soup, 2}}), taking({{soup, 1}}));
  EXPECT_EQ(total(first) + total(second), 1102);
}

TEST_F(Splits, APartIsAFullCopyOfItsLine) {
  auto details = parsed(with_cheese);
  details.set("note", "rare");
  const auto burger = add(order, "burger", 3, details);
  const auto steak = add(order, "steak", 1, R"({"qtyMilli":350000})");
  send(order);
  split(taking({{burger, 1}}), taking({{burger, 2}, {steak, 1}}));

  EXPECT_EQ(lines_of(first), "1|1000|1350");
  // The weighed steak has a quantity of 1 and moves whole, with its weight of 350000 and price of
  // 1575 unchanged.
  EXPECT_EQ(lines_of(second), "2|2000|2700\n1|350000|1575");
  // These are inner joins, so a part that lost its modifier or its ticket entry would give no row.
  // The steak has no modifier and drops out, which leaves one burger row for each child.
  const auto copied = [&](const std::string& order_id) {
    return rows(
        R"(SELECT oi.status, note, vat_bp, oi.stock_components, m.name, m.stock_components, t.ticket_id
                   FROM order_items oi JOIN order_item_modifiers m ON m.order_item_id = oi.id
                   JOIN kds_ticket_items t ON t.order_item_id = oi.id WHERE oi.order_id = ?1)",
        order_id);
  };
  // Without this check, two empty results would pass as equal copies.
  EXPECT_THAT(copied(first), testing::StartsWith("fired|rare|1000|"));
  EXPECT_EQ(copied(first), copied(second));
}

TEST_F(Splits, UndoMergesOnlyWhatTheSplitCut) {
  // Two steaks of different weight and two separate soup lines are pairs that a merge by item
  // would wrongly join. Only the two parts of round belong together again.
  const auto light = add(order, "steak", 1, R"({"qtyMilli":100000})");
  const auto heavy = add(order, "steak", 1, R"({"qtyMilli":200000})");
  const auto round = add(order, "soup", 3);
  const auto another = add(order, "soup");
  send(order);
  const auto lines_before = lines_of(order);
  const auto tickets_before = rows("SELECT * FROM kds_ticket_items ORDER BY order_item_id");

  split(taking({{light, 1}, {round, 1}}), taking({{heavy, 1}, {round, 2}, {another, 1}}));
  undo();
  EXPECT_EQ(lines_of(order), lines_before);
  EXPECT_EQ(rows("SELECT * FROM kds_ticket_items ORDER BY order_item_id"), tickets_before);
}

TEST_F(Splits, PartsOnDifferentTicketsStayApartAndKeepTheirDiscounts) {
  const auto soup = add(order, "soup", 3);
  discount(order, soup, 750);
  // The discount of 750 is divided 250 to 500. Each child then sends its own part, so the parts
  // sit on different tickets and cannot become one line again.
  split_one_from_two(soup);
  send(first);
  send(second);
  undo();

  EXPECT_EQ(lines_of(order), "2|2000|600\n1|1000|300");
  EXPECT_EQ(total(order), 150);
  // soup is the line of two, worth 600 with 500 off. Voiding it takes its discount along and
  // leaves 300 less 250, which is 50.
  submit("item.void", fill(R"({"orderItemId":"$","reason":""})", soup));
  EXPECT_EQ(total(order), 50);
}

TEST_F(Splits, ALineThatShrankDoesNotComeBackBelowItsDiscount) {
  const auto soup = add(order, "soup", 3);
  const auto wine = add(order, "wine");
  discount(order, soup, 800);
  split(taking({{soup, 3}}), taking({{wine, 1}}));
  submit("discount.remove",
         json::Object{{"discountId", rows("SELECT id FROM discounts WHERE order_id = ?1", first)}});
  submit("item.set_qty", fill(R"({"orderItemId":"$","qty":1})", soup));
  undo();
  // The soup comes back as one portion of 300, less than the parent's old discount of 800. That
  // discount must not return: 300 of soup and 995 of wine make 1295.
  EXPECT_EQ(total(order), 1295);
}

TEST_F(Splits, WhatTheChildrenWereGivenComesBackWithTheirLines) {
  const auto soup = add(order, "soup", 3);
  const auto beer = add(order, "beer", 2);
  discount(order, beer, 800);
  split(taking({{soup, 1}, {beer, 1}}), taking({{soup, 2}, {beer, 1}}));
  discount(second, soup, 100);
  discount(first, add(first, "wine"), 95);
  discount(first, std::nullopt, 10);
  // The second gives its beer away instead of its part of the parent's discount.
  const auto copy_on_beer =
      rows("SELECT id FROM discounts WHERE order_id = ?1 AND amount_minor = 400", second);
  submit("discount.remove", json::Object{{"discountId", copy_on_beer}});
  discount(second, beer, 450);
  const auto owed_by_children = total(first) + total(second);

  undo();
  EXPECT_EQ(total(order), owed_by_children);
  // Counts only live discounts on lines. Beer is 900 less 400 and 450, soup 900 less 100, wine 995
  // less 95. The 10 off the first child's whole order is not on a line, so it shows up only in the
  // total above.
  EXPECT_EQ(rows(R"(SELECT oi.line_total_minor - SUM(d.amount_minor) FROM order_items oi
                    JOIN discounts d ON d.order_item_id = oi.id AND d.order_id = oi.order_id AND d.removed = 0
                    WHERE oi.order_id = ?1 GROUP BY oi.id ORDER BY 1)",
                 order),
            "50\n800\n900");
}

TEST_F(Splits, SharesComeToWhatWasAskedAtTheParentsRates) {
  open_with_charges();
  add(order, "soup", 4);
  discount(order, add(order, "wine"), 195);
  const auto cancelled = add(order, "burger");
  discount(order, cancelled, 500);
  submit("item.void", fill(R"({"orderItemId":"$","reason":""})", cancelled));
  // The voided burger and its 500 discount must not count. Soup at 1200 and wine at 995 less 195
  // make 2000, less 10% is 1800, plus 400 of covers is 2200.
  ASSERT_EQ(total(order), 2200);

  split(R"({"amountMinor":1650})", R"({"amountMinor":550})");
  EXPECT_EQ(total(first), 1650);
  EXPECT_EQ(total(second), 550);
  // 550, with 48 of the discount and 50 of the happy hour, less 100 of the covers: 548, divided 1200 to 800.
  EXPECT_EQ(lines_of(second, "line_total_minor, vat_bp, source, status"),
            "329|1000|share|no_kitchen\n219|2000|share|no_kitchen");
  EXPECT_EQ(rows("SELECT DISTINCT name FROM order_items WHERE order_id = ?1", first),
            "Share of #" + rows("SELECT order_number FROM orders WHERE id = ?1", order));
  const auto share = rows("SELECT MIN(id) FROM order_items WHERE order_id = ?1", first);
  EXPECT_EQ(refusal("item.comp", fill(R"({"orderItemId":"$","reason":""})", share)),
            "ILLEGAL_STATE: this line is a share of a split bill — undo the split to change it");

  add(first, "soup");
  undo();
  // The soup added to a child is real food and moves to the parent, at 300 less 10% for happy
  // hour. The share lines add nothing, or the bill would be counted twice.
  EXPECT_EQ(total(order), 2200 + 270);
}

TEST_F(Splits, AChildsExemptionLastsOnlyAsLongAsTheChild) {
  const auto wine = add(order, "wine", 3);
  // Only the first child gets the exempt customer, so its line drops to 0 and remembers 2000,
  // while the other keeps its rate. After the undo both parts must be back at one rate to form a
  // single line of 3.
  split(taking({{wine, 1}}, fill(R"(,"customerId":"$")", add_customer("Embassy", "exempt"))),
        taking({{wine, 2}}));
  EXPECT_EQ(rows("SELECT customer_display_name, customer_vat_exempt FROM orders WHERE id = ?1", first),
            "Embassy|1");
  EXPECT_EQ(lines_of(first, "vat_bp, vat_bp_natural"), "0|2000");
  EXPECT_EQ(lines_of(second, "vat_bp, vat_bp_natural"), "2000|NULL");
  undo();
  EXPECT_EQ(lines_of(order, "qty, vat_bp, vat_bp_natural"), "3|2000|NULL");
}

TEST_F(Splits, DiscountsDoNotMakeUpForAShareBelowItsCharges) {
  open_with_charges();
  add(order, "soup");
  discount(order, std::nullopt, 300);
  // The discount cancels the soup, so the 400 owed is all covers. The second share of 100 just
  // pays its own guest's cover and leaves nothing for food; its part of the discount may not be
  // used to fill that gap.
  const auto children =
      fill(R"([{"amountMinor":$,"guestCount":1},{"amountMinor":100,"guestCount":1}])", total(order) - 100);
  EXPECT_EQ(refusal("order.split_orders", json::Object{{"orderId", order}, {"children", parsed(children)}}),
            "INVARIANT: a share that does not cover its part of the charges is not a share");
}

TEST_F(Splits, FaultyRequestsAreRefused) {
  open_with_charges();
  const auto soup = add(order, "soup");
  const auto share = [](i64 amount, i64 guests = 1) {
    return fill(R"({"amountMinor":$,"guestCount":$})", amount, guests);
  };
  // The total is 300 less 30 plus 400, or 670. Apart from the 669 case, the paired shares add up
  // to 670, so the sum cannot be what refuses them. In the 600 and 70 pair, 70 is below one cover
  // of 100.
  const std::array<std::string, 3> cases[] = {
      {share(670), taking({{soup, 1}}),
       "one split cannot mix children that take lines with children that owe a share"},
      {share(670), share(0), "every order in a split must come to something"},
      {taking({{soup, 1}}), "{}", "every order in a split must come to something"},
      {share(600), share(69), "the shares claim 669 against an order total of 670"},
      {share(600), share(70), "a share that does not cover its part of the charges is not a share"},
      {share(370, -1), share(300), "guestCount must be positive"},
  };
  for (const auto& [one, other, expected] : cases) {
    EXPECT_EQ(refusal("order.split_orders", request(one, other)), "INVARIANT: " + expected);
  }
  EXPECT_EQ(refusal("order.unsplit_orders", json::Object{{"orderId", order}}),
            "ILLEGAL_STATE: this order is not split into orders");
  // 1001 shares of 1 do not match the total of 670 either, yet the limit on the number of parts is
  // what gets reported.
  const std::vector<std::string> pennies(1001, share(1));
  EXPECT_EQ(
      refusal("order.split_orders", fill(R"({"orderId":"$","children":[$]})", order, join(pennies, ","))),
      "INVARIANT: a bill cannot be split more than 1000 ways");

  split(share(370), share(300));
  // request() splits whatever order names, so this aims the next request at the child. Its shares
  // of 70 and 300 match the child's 370, yet a part may not be split further.
  order = first;
  EXPECT_EQ(
      refusal("order.split_orders", request(share(70), share(300))),
      "ILLEGAL_STATE: this is already one part of a split bill — undo the split and split the whole bill again");
}

TEST_F(Splits, AChildsCustomerIsCheckedBeforeItsShare) {
  open_with_charges();
  add(order, "soup");
  const auto with_guests = [](i64 share_minor, i64 guests) {
    return fill(R"({"amountMinor":$,"guestCount":$,"customerId":"nobody"})", share_minor, guests);
  };
  // A share of 10 cannot cover three guests at 100 each, so this request has two faults and the
  // unknown customer must be the one reported.
  EXPECT_EQ(refusal("order.split_orders", request(with_guests(10, 3), with_guests(660, 1))),
            "NOT_FOUND: customer nobody not found");
}

TEST_F(Splits, APartThatOwesNothingClosesOnceTheSplitCannotBeUndone) {
  split_one_from_two(add(order, "soup", 3));
  submit("item.comp", json::Object{{"orderItemId", lines_of(first, "id")}, {"reason", "cold"}});
  const json::Object on_first{{"orderId", first}};
  EXPECT_EQ(refusal("order.close", on_first),
            "ILLEGAL_STATE: this is one part of a split bill — undo the split instead of voiding a part");

  // Once the other part is paid the split can no longer be undone, so the part that owes nothing
  // has to be allowed to close, or it would stay open for good.
  pay(second, 600);
  EXPECT_EQ(types_of(submit("order.close", on_first)), "order.closed");
}

TEST_F(Splits, FoodSentFromAChildKeepsTheParentFromBeingAbandoned) {
  split_one_from_two(add(order, "soup", 3));
  send(second);
  undo();
  // The soup was sent while it belonged to a child. After the undo the parent must still count it
  // as sent and ask for the full 900.
  EXPECT_EQ(refusal("order.close", json::Object{{"orderId", order}}),
            "INVARIANT: order not fully tendered: 0 of 900 minor units");
}

TEST_F(Splits, UndoNeedsEveryChildOpenAndUnpaid) {
  const auto soup = add(order, "soup", 3);
  const auto refused_undo = [&] { return refusal("order.unsplit_orders", json::Object{{"orderId", first}}); };
  split_one_from_two(soup);
  undo();
  EXPECT_EQ(refused_undo(), "ILLEGAL_STATE: the parent order is open");

  split_one_from_two(soup);
  // The two checks of 1 and 599 make up the 600 that second owes. They stay in place from here on,
  // yet the refusals below report the payment and then the closing.
  submit("order.split", fill(R"({"orderId":"$","checks":[{"amountMinor":1},{"amountMinor":599}]})", second));
  EXPECT_EQ(refused_undo(), "ILLEGAL_STATE: this order is already split into checks — undo that first");
  pay(first, 100);
  EXPECT_EQ(refused_undo(),
            "ILLEGAL_STATE: a part of this split has already been paid — undoing it would need a refund");
  // 100 and 200 settle the 300 owed by first, and the full payment closes it without a separate
  // close command.
  pay(first, 200);
  EXPECT_EQ(refused_undo(), "ILLEGAL_STATE: a part of this split is already closed");
}

}  // namespace
}  // namespace tessaron::test
