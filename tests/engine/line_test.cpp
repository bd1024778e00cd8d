/*
 * Drives the item commands through the till and checks what they leave behind: the event payload,
 * the stored rows of a line and its modifiers, or the refusal text. The fixture opens an order
 * before the test body runs; the helpers send commands against it or read its lines back as text,
 * columns joined by bars and rows by newlines. The expected amounts rest on the house menu: soup
 * 300, burger 1200, cheese +150, onion -50, steak 450 per 100 g. Tests that need a price list
 * switch the settings first and then open a new order on the matching channel.
 */
#include "base/text.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

class Lines : public TillTest {
 protected:
  // Reads `order` at call time, so a test that reassigns the member gets its refusals from the new
  // order.
  std::string refused_entry(const std::string& item_id, const Payload& overrides) {
    return refusal("item.add", entry(order, item_id, 1, overrides));
  }

  // `columns` is pasted into the SQL as it stands and may name several columns. A null comes back
  // as NULL, an empty text as nothing between the bars.
  std::string column(std::string_view columns, const std::string& line) {
    return rows(fmt::format("SELECT {} FROM order_items WHERE id = ?1", columns), line);
  }

  // The sort makes the text comparable as a whole; the first test relies on onion coming before
  // cheese, as they were sent.
  std::string modifiers_of(const std::string& line) {
    return rows(
        "SELECT modifier_id, kind, stock_components FROM order_item_modifiers "
        "WHERE order_item_id = ?1 ORDER BY created_at, id",
        line);
  }

  // The delta is the client's claim, not a lookup, so a test can send a wrong one to provoke a
  // mismatch.
  static std::string modifier(std::string_view option, i64 delta, std::string_view kind) {
    return fill(R"({"groupId":"extras","modifierId":"$","name":"x","priceDeltaMinor":$,"kind":"$"})", option,
                delta, kind);
  }

  static std::string modifiers(std::string_view list) { return fill(R"({"modifiers":[$]})", list); }

  // Runs while the fixture is constructed, after its TillTest base, so a test body can use the id
  // at once.
  std::string order = open_order();
};

TEST_F(Lines, AnEntryIsStampedWithTheMenuAsItStands) {
  set("dayparts", R"([{"id":"lunch","start":"11:00","end":"15:00"}])");
  auto added =
      submit("item.add", entry(order, "soup", 2, R"({"course":1,"seat":3,"note":"hot"})")).front().payload;
  // The line id is not known beforehand, so it is taken out before the exact comparison of the
  // rest.
  added.erase("orderItemId");
  EXPECT_EQ(added, parsed(R"({"brand":"house","catalogItemId":"soup","course":1,"daypart":"lunch",
      "lineTotalMinor":600,"modifiers":[],"name":"Soup","nameI18n":"{\"en\":\"Soup\"}","note":"hot","qty":2,
      "seat":3,"toGo":false,"unitPriceMinor":300,"vatBp":1000})"));

  // One burger costs 1200 - 50 + 150 = 1300, so two make 2600.
  const auto burger = add(order, "burger", 2,
                          modifiers(modifier("onion", -50, "remove") + "," + modifier("cheese", 150, "add")));
  EXPECT_EQ(column("qty_milli, line_total_minor, status, stock_components", burger),
            R"(2000|2600|pending|[{"unit":"unit:patty","perMilli":1000}])");
  // An option taken off stores no stock components, while an added one stores its own.
  EXPECT_EQ(modifiers_of(burger),
            "onion|remove|NULL\n"
            R"(cheese|add|[{"unit":"unit:cheese","perMilli":20}])");
  EXPECT_EQ(column("status", add(order, "bag")), "no_kitchen");
}

TEST_F(Lines, WeightIsPricedByItsBasisOrByATrustedLabel) {
  // 333 g at 450 per 100 g is 1498.5, which rounds to 1499. The quantity is held in thousandths of
  // a gram.
  const auto steak = add(order, "steak", 1, R"({"qtyMilli":333000})");
  EXPECT_EQ(column("qty_milli, measure, price_basis, line_total_minor", steak), "333000|g|100|1499");
  // A measured line stays at qty 1 and changes through qtyMilli: 3.5 × 450 = 1575.
  submit("item.set_qty", fill(R"({"orderItemId":"$","qty":1,"qtyMilli":350000})", steak));
  EXPECT_EQ(column("qty_milli, line_total_minor", steak), "350000|1575");

  const auto labelled = [](i64 price) { return fill(R"({"qtyMilli":100000,"labelPriceMinor":$})", price); };
  EXPECT_EQ(refused_entry("steak", labelled(777)),
            "FORBIDDEN: this venue prices weight labels from the catalog, not from the label");
  set("scan.labelPriceWins", "true");
  // With the setting on, the label's 777 replaces the 450 that 100 g would cost from the menu.
  EXPECT_EQ(column("line_total_minor", add(order, "steak", 1, labelled(777))), "777");
  EXPECT_EQ(refused_entry("steak", labelled(0)), "INVARIANT: a label price must be positive");
  // One minor unit above the ceiling of 1,000,000,000,000 for a line.
  EXPECT_EQ(refused_entry("steak", labelled(1'000'000'000'001)),
            "INVARIANT: line total is too large to be money");
}

TEST_F(Lines, APieceIgnoresItsPriceBasisAndNoTotalOutgrowsMoney) {
  load_catalog("odd", R"({"brands":[{"brand":"odd","sections":[{"id":"s","items":[
      {"id":"soup","name":"Soup","priceMinor":300,"priceBasis":100},
      {"id":"gem","name":"Gem","priceMinor":1000000000000}]}]}]})");
  // A basis of 100 must not divide the price of a piece: one soup stays 300 instead of becoming 3,
  // and the basis is stored as null.
  EXPECT_EQ(column("line_total_minor, price_basis", add(order, "soup", 1, R"({"brand":"odd"})")), "300|NULL");
  // One gem sits exactly on the ceiling and is accepted. Doubling it goes over, so the limit has
  // to hold for quantity changes as well as for entries.
  const auto gem = add(order, "gem", 1, R"({"brand":"odd","unitPriceMinor":1000000000000})");
  EXPECT_EQ(refusal("item.set_qty", fill(R"({"orderItemId":"$","qty":2})", gem)),
            "INVARIANT: line total is too large to be money");
}

TEST_F(Lines, AnEntryThatDiffersFromTheMenuIsRefused) {
  const std::vector<std::string> cheeses(101, modifier("cheese", 150, "add"));
  // Some rows break two rules at once and so pin which check answers first: a negative price
  // before a zero qty, and a zero qty before an unknown brand.
  const std::array<std::string, 3> cases[] = {
      {"soup", R"({"orderId":"gone"})", "NOT_FOUND: order gone not found"},
      {"soup", R"({"unitPriceMinor":-1,"qty":0})", "INVARIANT: amounts must be non-negative"},
      {"soup", R"({"qty":0,"brand":"x"})", "INVARIANT: qty must be at least 1"},
      {"soup", R"({"brand":"x"})", "STALE: no menu loaded for brand x"},
      {"tea", "{}", "STALE: tea is not in the menu for brand house"},
      {"pie", R"({"unitPriceMinor":1})", "STALE: pie is sold out"},
      {"soup", R"({"unitPriceMinor":250})", "STALE: price mismatch for soup: sent 250, menu says 300"},
      {"soup", with_cheese, "STALE: modifier extras/cheese is not in the menu for soup"},
      {"burger", modifiers(modifier("cheese", 0, "add")),
       "STALE: modifier extras/cheese delta mismatch: sent 0, menu says 150"},
      {"burger", modifiers(modifier("cheese", 150, "remove")),
       "STALE: modifier extras/cheese cannot be removed: the menu does not include it with burger"},
      {"burger", modifiers(modifier("cheese", 150, "extra")), "INVARIANT: unknown modifier kind extra"},
      {"burger", modifiers(join(cheeses, ",")), "INVARIANT: a line takes at most 100 modifiers"},
      {"soup", R"({"qty":10000})", "INVARIANT: qty may not exceed 9999 on one line"},
      {"steak", "{}", "INVARIANT: this item is sold by a measure: qtyMilli is required"},
      {"soup", R"({"labelPriceMinor":5})",
       "INVARIANT: only an item sold by weight or measure can carry a label price"},
  };
  for (const auto& [item, overrides, expected] : cases) EXPECT_EQ(refused_entry(item, overrides), expected);
  // A refused entry must not leave a priced line behind.
  EXPECT_EQ(total(order), 0);
}

TEST_F(Lines, TheOrdersPriceListSetsPricesAndDeltas) {
  set("catalog.priceLists",
      R"({"lists":[{"id":"night","adjustBp":1000},{"id":"staff","prices":{"burger":30}},
                   {"id":"free","adjustBp":-20000}]})");
  set("pricing.bindings", R"({"rules":[{"when":{"channel":"bar"},"priceListId":"night"},
                                       {"when":{"channel":"other"},"priceListId":"staff"},
                                       {"when":{"channel":"delivery"},"priceListId":"free"}]})");
  // The channel selects the price list through the bindings. Replacing the member points
  // `refused_entry` at this order.
  order = open_order(R"({"channel":"bar"})");
  // 995 plus 10% is 1094.5, which rounds to 1095.
  EXPECT_EQ(refused_entry("wine", "{}"), "STALE: price mismatch for wine: sent 995, menu says 1095");
  // The client has to send the list's figures, not the menu's: 1200 becomes 1320 and 150 becomes
  // 165, together 1485.
  add(order, "burger", 1, fill(R"({"unitPriceMinor":1320,"modifiers":[$]})", modifier("cheese", 165, "add")));
  EXPECT_EQ(total(order), 1485);
  // The list raises what an option adds, and takes nothing off for one left out.
  add(order, "burger", 1, fill(R"({"unitPriceMinor":1320,"modifiers":[$]})", modifier("onion", 0, "remove")));
  EXPECT_EQ(total(order), 1485 + 1320);

  order = open_order(R"({"channel":"other"})");
  // This list fixes the burger at 30 and adjusts nothing else, so onion keeps its -50 and the unit
  // would end at -20.
  EXPECT_EQ(refused_entry("burger",
                          fill(R"({"unitPriceMinor":30,"modifiers":[$]})", modifier("onion", -50, "remove"))),
            "INVARIANT: modifiers take burger below zero: unit 30 with deltas -50");

  order = open_order(R"({"channel":"delivery","orderType":"delivery"})");
  // Taking off 200% would turn 1200 into -1200; price and delta stop at zero instead.
  add(order, "burger", 1, fill(R"({"unitPriceMinor":0,"modifiers":[$]})", modifier("cheese", 0, "add")));
  EXPECT_EQ(total(order), 0);
}

TEST_F(Lines, VatFollowsTheLineAndTheCustomer) {
  // vat_bp is the rate in force. vat_bp_natural holds the rate an exemption displaced, and is null
  // when there was none.
  const auto vat = [&](const std::string& line) { return column("to_go, vat_bp, vat_bp_natural", line); };
  // item.set_modifiers also carries the to-go flag, and a change of it must rate the line anew.
  const auto pack = [&](const std::string& line, bool to_go) {
    submit("item.set_modifiers", fill(R"({"orderItemId":"$","modifiers":[],"toGo":$})", line, to_go));
    return vat(line);
  };
  const auto soup = add(order, "soup", 1, R"({"toGo":true})");
  EXPECT_EQ(vat(soup), "1|500|NULL");
  EXPECT_EQ(pack(soup, false), "0|1000|NULL");
  EXPECT_EQ(pack(soup, true), "1|500|NULL");
  const auto away = open_order(R"({"orderType":"take_away"})");
  // On a take-away order a line's own `toGo` of false is overruled, at entry and in a later edit
  // alike.
  EXPECT_EQ(vat(add(away, "soup", 1, R"({"toGo":false})")), "1|500|NULL");
  EXPECT_EQ(pack(add(away, "soup"), false), "1|500|NULL");

  submit("order.assign_customer",
         fill(R"({"orderId":"$","customerId":"$"})", order, add_customer("Embassy", "exempt")));
  // The exemption brings the rate to 0 and keeps the displaced one beside it: 2000 for wine, 500
  // for packed soup.
  EXPECT_EQ(vat(add(order, "wine")), "0|0|2000");
  EXPECT_EQ(pack(add(order, "soup"), true), "1|0|500");
}

TEST_F(Lines, ModifiersAreReplacedWithTheNoteAndTheFlag) {
  const auto burger = add(order, "burger", 2, R"({"note":"rare"})");
  const auto change = [&](std::string_view members) {
    return types_of(submit("item.set_modifiers", fill(R"({"orderItemId":"$",$})", burger, members)));
  };
  // The note is resent unchanged, so it yields no event of its own. Two at 1200 + 150 make 2700.
  EXPECT_EQ(change(fill(R"("note":"rare","toGo":true,"modifiers":[$])", modifier("cheese", 150, "add"))),
            "item.modifiers_changed");
  EXPECT_EQ(column("line_total_minor, to_go, note", burger), "2700|1|rare");

  // Leaving the note out clears it and adds a second event, whereas leaving `toGo` out keeps the
  // flag. A caller who wants the note to survive has to send it again.
  EXPECT_EQ(change(R"("modifiers":[])"), "item.modifiers_changed item.note_changed");
  EXPECT_EQ(column("line_total_minor, to_go, note", burger), "2400|1|");
  EXPECT_EQ(modifiers_of(burger), "");

  submit("item.note", fill(R"({"orderItemId":"$","note":"well done"})", burger));
  EXPECT_EQ(column("note", burger), "well done");
}

TEST_F(Lines, ANoteLeftOutOrEmptyClearsTheLinesNote) {
  const auto burger = add(order, "burger", 1, R"({"note":"rare"})");
  // The event still names the note, as the empty text, for the tills of the last release that read it.
  const auto cleared = fill(R"({"orderItemId":"$","note":""})", burger);
  for (const auto* sent : {R"({"orderItemId":"$"})", R"({"orderItemId":"$","note":""})"}) {
    // Puts a note back on both passes; otherwise the second would have nothing to clear.
    submit("item.note", fill(R"({"orderItemId":"$","note":"rare"})", burger));
    const auto events = submit("item.note", fill(sent, burger));
    ASSERT_EQ(types_of(events), "item.note_changed") << sent;
    EXPECT_EQ(events.front().payload, parsed(cleared)) << sent;
    EXPECT_EQ(column("note", burger), "") << sent;
  }
}

TEST_F(Lines, RemovalTakesModifiersAndDiscountsAlong) {
  const auto burger = add(order, "burger", 2, with_cheese);
  discount(order, burger, 100);
  // The row is gone afterwards, so the event has to carry name, quantity and amount. The amount is
  // the line total of 2700, without the discount of 100 taken off.
  EXPECT_EQ(submit("item.remove", fill(R"({"orderItemId":"$"})", burger)).front().payload,
            parsed(fill(R"({"orderItemId":"$","name":"Burger","qty":2,"qtyMilli":2000,"amountMinor":2700,
                            "removedByStaffId":"owner"})",
                        burger)));
  // The union is empty just when none of the three tables has a row, so a modifier or discount
  // left behind would show.
  EXPECT_EQ(
      rows(
          "SELECT id FROM order_items UNION SELECT id FROM order_item_modifiers UNION SELECT id FROM discounts"),
      "");
}

TEST_F(Lines, SplittingOffKeepsOrReplacesTheModifiers) {
  const auto burger = add(order, "burger", 5, with_cheese);
  // The origin's lower qty is reported first and the new line last, which is why the new id is
  // read from the back.
  const auto split_off = [&](std::string_view members) {
    const auto events = submit("item.split", fill(R"({"orderItemId":"$",$})", burger, members));
    EXPECT_EQ(types_of(events), "item.qty_changed item.added");
    return events.back().payload["orderItemId"].string_or();
  };
  // Without a `modifiers` member the part copies the origin's, giving 2 × 1350 = 2700; the empty
  // list further down drops them, giving 1200.
  const auto same = split_off(R"("qty":2,"note":"rare")");
  EXPECT_EQ(column("qty, line_total_minor, note, vat_bp", same), "2|2700|rare|1000");
  EXPECT_EQ(modifiers_of(same), modifiers_of(burger));
  EXPECT_EQ(column("stock_components", same), column("stock_components", burger));

  EXPECT_EQ(column("line_total_minor", split_off(R"("qty":1,"modifiers":[])")), "1200");
  // 5 - 2 - 1 leaves 2 on the origin. One piece has to stay there, so the most that can still be
  // split off is 1.
  EXPECT_EQ(column("qty, qty_milli, line_total_minor", burger), "2|2000|2700");
  EXPECT_EQ(refusal("item.split", fill(R"({"orderItemId":"$","qty":2})", burger)),
            "INVARIANT: qty to split off must be between 1 and 1");
  EXPECT_EQ(
      refusal("item.split",
              fill(R"({"orderItemId":"$","qty":1})", add(order, "steak", 1, R"({"qtyMilli":5})"))),
      "INVARIANT: a line sold by weight or measure cannot be split; weigh the second part as its own line");
}

TEST_F(Lines, ASplitOffLineGoesWhereItsOriginGoes) {
  // The gin brings its source and prep area with the request, and the bag skips the kitchen. A
  // part that took defaults instead of copying its origin would differ in one of these columns.
  const auto scanned =
      submit("order.add_external_items", fill(R"({"orderId":"$","src":"s","source":"gs1","brand":"house",
      "items":[{"sku":"1","name":"Gin","qty":2,"unitPriceMinor":5,"prepArea":"bar"}]})",
                                              order));
  for (const auto& line : {scanned.front().payload["orderItemId"].string_or(), add(order, "bag", 2)}) {
    const auto part =
        submit("item.split", fill(R"({"orderItemId":"$","qty":1})", line)).back().payload["orderItemId"];
    EXPECT_EQ(column("status, source, prep_area", part.string_or()),
              column("status, source, prep_area", line));
  }
}

TEST_F(Lines, NoEditLeavesALineBelowItsDiscounts) {
  const auto burger = add(order, "burger", 2, with_cheese);
  discount(order, burger, 2500);
  const auto too_low = [](i64 total) {
    return fill(
        "INVARIANT: line discount of 2500 exceeds the changed line total $; remove the discount first",
        total);
  };
  // Leaving `modifiers` out strips the cheese, so the line would fall to 2 × 1200 = 2400, under
  // its discount of 2500.
  EXPECT_EQ(refusal("item.set_modifiers", fill(R"({"orderItemId":"$"})", burger)), too_low(2400));
  EXPECT_EQ(refusal("item.set_qty", fill(R"({"orderItemId":"$","qty":1})", burger)), too_low(1350));
  // The split is judged by the 1350 that one remaining burger is worth, not by the 2700 of both
  // parts together.
  EXPECT_EQ(refusal("item.split", fill(R"({"orderItemId":"$","qty":1})", burger)), too_low(1350));
}

TEST_F(Lines, WhatTheKitchenHasSeenIsNoLongerEdited) {
  const auto soup = add(order, "soup", 2);
  send(order);
  const std::array<std::string, 3> cases[] = {
      {"item.remove", "", "only a line the kitchen has not seen can be removed; void it instead"},
      {"item.set_qty", R"(,"qty":1)", "qty is editable until the kitchen sees the line"},
      {"item.set_modifiers", "",
       "only a line the kitchen has not seen can be changed; void it and re-add it instead"},
      {"item.note", R"(,"note":"")", "notes are editable until the kitchen sees the line"},
      {"item.split", R"(,"qty":1)", "only a line the kitchen has not seen can be split"},
  };
  for (const auto& [type, members, rule] : cases) {
    // `members` brings its own leading comma, because it lands right behind the id and may be
    // empty.
    EXPECT_EQ(refusal(type, fill(R"({"orderItemId":"$"$})", soup, members)),
              "ILLEGAL_STATE: item is fired, " + rule);
  }
  // Paying 2 × 300 closes the order, and the closed order is then reported ahead of the fired
  // line.
  pay(order, 600);
  EXPECT_EQ(refusal("item.remove", fill(R"({"orderItemId":"$"})", soup)), "ILLEGAL_STATE: order is closed");
  EXPECT_EQ(refusal("item.remove", R"({"orderItemId":"gone"})"), "NOT_FOUND: order item gone not found");
}

TEST_F(Lines, AStrangerMayChangeNothing) {
  // Staff live outside the log, so this leaves a rebuild unchanged.
  must(db().run("UPDATE staff SET active = 0 WHERE id = 'waiter'"));
  // One account does not exist, the other exists but is inactive; both must get the same answer.
  for (const auto* stranger : {"invented", "waiter"}) {
    act_as(stranger);
    for (const auto* type : {"item.add", "item.split", "item.remove", "item.set_qty", "item.set_modifiers",
                             "item.note", "item.comp", "item.void", "discount.apply", "discount.remove",
                             "order.split", "order.unsplit", "order.split_orders", "order.unsplit_orders"}) {
      // No payload is given, so the permission has to be refused before anything in the payload is
      // missed.
      EXPECT_EQ(refusal(type), "FORBIDDEN: this account may not order.write") << stranger << " " << type;
    }
  }
}

}  // namespace
}  // namespace tessaron::test
