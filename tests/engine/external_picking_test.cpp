/*
 * Drives the picking of an accepted platform order: devices claim it, pick updates store what is
 * in the bag, and the sync to "ready" turns that bag into changes of the local order. A pick
 * update leaves the order's lines and total alone until that sync. The tests therefore run accept,
 * pick, sync, then compare order lines, totals and event payloads. External order "a" is the one
 * they share, and the acting staff member and device stay set until a test changes them.
 */
#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

class ExternalPicking : public ExternalOrderTest {
 protected:
  // Returns the refusal as "CODE: message", or "(accepted)". A refused pick does not end the test,
  // so a caller that ignores the result checks the bag only through what the later sync does.
  std::string pick(const Payload& bag) { return refusal("external_order.pick_update", about("a", bag)); }

  /// Three beers at 400 with a glass at 50, three tubs of olives at 500 with a fork at 10, a soup and a bag.
  std::string accept_groceries(i64 total_minor = 3200) {
    // The default total charges modifiers per unit: 3 × (400 + 50) + 3 × (500 + 10) + 300 + 20 =
    // 3200. The same number is sent as order total and as items total.
    return accept("a", fill(R"({"totalMinor":$,"itemsTotalMinor":$,"items":[
        {"externalId":"beer","catalogItemId":"beer","name":"Beer","qty":3,"unitPriceMinor":400,
         "modifiers":[["Glass",50]]},
        {"externalId":"olives","catalogItemId":"olives","name":"Olives","qty":3,"unitPriceMinor":500,
         "measure":[1500000,"g"],"modifiers":[["Fork",10]]},
        {"externalId":"soup","catalogItemId":"soup","name":"Soup","qty":1,"unitPriceMinor":300},
        {"externalId":"bag","catalogItemId":"bag","name":"Bag","qty":1,"unitPriceMinor":20}]})",
                            total_minor, total_minor));
  }

  // Reads "qty|qty_milli|line_total_minor". The filter is the external id alone, so the test must
  // hold just one order with such a line.
  std::string line(std::string_view external_id) {
    return rows("SELECT qty, qty_milli, line_total_minor FROM order_items WHERE external_id = ?1",
                external_id);
  }

  // The same basket with each modifier charged once per line: (3 × 400 + 50) + (3 × 500 + 10) +
  // 300 + 20 = 3080. The items sent are identical, so the total alone tells the two ways of
  // charging apart.
  static constexpr i64 total_with_modifiers_once = 3080;
};

// A claim is optional for picking, but once one device holds it, the others can neither claim,
// release nor pick until they take over.
TEST_F(ExternalPicking, OneDevicePacksAtATime) {
  accept_groceries();
  const auto claim = [&](const char* more = "{}") {
    return refusal("external_order.pick_claim", about("a", more));
  };
  const auto release = [&] { return refusal("external_order.pick_release", about("a")); };
  use_device("one");
  EXPECT_EQ(release(), "ILLEGAL_STATE: nobody holds the claim");
  EXPECT_EQ(pick(R"({"packed":[["beer",1]]})"), "(accepted)");
  EXPECT_EQ(claim(), "(accepted)");
  EXPECT_EQ(claim(), "ILLEGAL_STATE: this device already holds the claim");

  use_device("two");
  // None of the three refusals moves the claim, which is why the takeover below still names device
  // "one".
  for (const auto& outcome : {claim(), release(), pick("{}")}) {
    EXPECT_EQ(outcome, "ILLEGAL_STATE: being picked on device one");
  }
  EXPECT_EQ(made(submit("external_order.pick_claim", about("a", R"({"takeover":true})")), "tookOverDeviceId"),
            "one");
  EXPECT_EQ(release(), "(accepted)");
  EXPECT_TRUE(view("a")["picking"]["pickerDeviceId"].is_null());
  // Letting go of the claim clears the picker and keeps the bag: the beer packed before the first
  // claim is still counted.
  EXPECT_EQ(view("a")["picking"]["packed"].dump(), R"([{"count":1,"externalId":"beer"}])");

  sync("a", "ready");
  EXPECT_EQ(claim(), "ILLEGAL_STATE: the order is past picking");
}

// A pick update is checked as a whole when it arrives, before any sync. The cases sit just outside
// the limits: 4 of 3 beers, a weight of 0, a replacement quantity of 10000.
TEST_F(ExternalPicking, ABagThatCannotBeIsRefused) {
  accept_groceries();
  const std::pair<const char*, std::string> cases[] = {
      {R"({"packed":[["milk",1]]})", "line milk is not on this order"},
      {R"({"packed":[["beer",4]]})", "line beer packs 0..=3 units"},
      {R"({"packed":[["olives",1,0]]})", "line olives weighs a positive amount"},
      {R"({"packed":[["beer",1],["beer",2]]})", "line beer named twice"},
      {R"({"unavailable":["milk"]})", "line milk is not on this order"},
      {R"({"replacements":[["soup","s","Stew",1,1]]})", "line soup is not marked unavailable"},
      {R"({"unavailable":["soup"],"replacements":[["soup","s","Stew",1,1],["soup","t","Tea",1,1]]})",
       "line soup replaced twice"},
      {R"({"unavailable":["soup"],"replacements":[["soup","s","Stew",10000,1]]})",
       "a replacement needs a sku, a name, a positive qty and a non-negative price"},
  };
  for (const auto& [bag, message] : cases) EXPECT_EQ(pick(bag), "INVARIANT: " + message);
}

// The sync applies the bag in one go, and only the first time. Repeating "ready" later yields
// nothing but the status event, so the basket is not adjusted twice.
TEST_F(ExternalPicking, AtReadyTheOrderComesToMatchTheBagOnce) {
  const auto order = accept_groceries();
  // Soup is packed as 0, named unavailable twice and replaced. It must come out once in
  // "unavailable", not at all in "short", and as a new line "repl:soup".
  pick(R"({"packed":[["beer",2],["olives",2,990],["soup",0]],"unavailable":["soup","bag","soup"],
           "replacements":[["soup","s-9","Stew",2,199]]})");
  const auto events = sync("a", "ready");

  EXPECT_EQ(types_of(events),
            "item.voided item.removed item.qty_changed item.qty_changed item.added ticket.fired "
            "external_order.basket_adjusted external_order.status_synced");
  EXPECT_EQ(line("beer"), "2|2000|900");
  // Two of three tubs make 1500 × 2 / 3 = 1000 in qty_milli and 2 × 510 = 1020 in price. The
  // weighed 990 changes neither; it is only reported in the event's "short" list.
  EXPECT_EQ(line("olives"), "1|1000|1020");
  EXPECT_EQ(line("repl:soup"), "2|2000|398");
  // Index 6 is the basket event, after five item events and the fired ticket. The new lines come
  // to 900 + 1020 + 398 = 2318, and 2318 - 3200 = -882.
  EXPECT_EQ(events[6].payload,
            parsed(R"({"externalOrderId":"a","deltaMinor":-882,"unavailable":["soup","bag"],
      "short":[{"externalId":"beer","count":2},{"externalId":"olives","count":2,"qtyMilli":990}],
      "replaced":["soup"]})"));
  EXPECT_EQ(total(order), 2318);
  EXPECT_EQ(view("a")["totalMinor"], 2318);
  EXPECT_EQ(view("a")["itemsTotalMinor"], 2318);

  sync("a", "picked_up");
  EXPECT_EQ(types_of(sync("a", "ready")), "external_order.status_synced");
}

// With a total of 3080, shrinking a line keeps its modifier whole: two beers cost 2 × 400 + 50 =
// 850, not 2 × 450 = 900, and one tub costs 500 + 10 = 510.
TEST_F(ExternalPicking, AModifierChargedOnceStaysChargedOnce) {
  accept_groceries(total_with_modifiers_once);
  pick(R"({"packed":[["beer",2],["olives",1]]})");
  sync("a", "ready");
  EXPECT_EQ(line("beer"), "2|2000|850");
  EXPECT_EQ(line("olives"), "1|500|510");
}

// A modifier charged once per line must still vanish with the last unit; otherwise an empty beer
// line would cost 50. The measured olives line keeps qty 1 and drops to 0 in qty_milli instead.
TEST_F(ExternalPicking, NothingPackedCostsNothing) {
  accept_groceries(total_with_modifiers_once);
  pick(R"({"packed":[["beer",0],["olives",0]]})");
  sync("a", "ready");
  EXPECT_EQ(line("beer"), "0|0|0");
  EXPECT_EQ(line("olives"), "1|0|0");
}

// Packing no beer would leave a line of 0 under a discount of 400, so the sync is refused.
TEST_F(ExternalPicking, ADiscountIsNotLeftLargerThanWhatWasPacked) {
  const auto order = accept_groceries();
  discount(order, rows("SELECT id FROM order_items WHERE external_id = 'beer'"), 400);
  pick(R"({"packed":[["beer",0]]})");
  EXPECT_EQ(refusal("external_order.status_sync", about("a", R"({"state":"ready"})")),
            "INVARIANT: line discount of 400 exceeds the changed line total 0; remove the discount first");
  // The refused sync leaves the line as it was. One packed beer is then enough, because 450 covers
  // the discount of 400.
  EXPECT_EQ(line("beer"), "3|3000|1350");
  pick(R"({"packed":[["beer",1]]})");
  sync("a", "ready");
  EXPECT_EQ(total(order), 3200 - 1350 + 450 - 400);
}

// Stock follows the order and not the pick: 3000 is reserved on accepting, 2000 once the sync has
// dropped one beer, and nothing after the cancel.
TEST_F(ExternalPicking, OnlyWhatIsInTheBagStaysReserved) {
  set("inventory.enabled", "true");
  submit("inventory.track", R"({"brand":"house","catalogItemId":"beer"})");
  const auto reserved = [&] { return rows("SELECT reserved_milli FROM stock_units"); };
  accept_groceries();
  EXPECT_EQ(reserved(), "3000");
  pick(R"({"packed":[["beer",2]]})");
  sync("a", "ready");
  EXPECT_EQ(reserved(), "2000");
  submit("external_order.cancel", about("a"));
  EXPECT_EQ(reserved(), "0");
}

// Paying the full 3200 closes the order. A bag that would change its lines is then refused at the
// sync, though picking itself is not.
TEST_F(ExternalPicking, APaidOrderIsNotChanged) {
  pay(accept_groceries(), 3200);
  const auto lines = [&] { return rows("SELECT qty, qty_milli, line_total_minor, status FROM order_items"); };
  const auto before = lines();
  for (const auto* bag :
       {R"({"unavailable":["soup"]})", R"({"packed":[["beer",1]]})", R"({"packed":[["olives",0]]})",
        R"({"unavailable":["bag"],"replacements":[["bag","b-2","Box",1,0]]})"}) {
    pick(bag);
    EXPECT_EQ(refusal("external_order.status_sync", about("a", R"({"state":"ready"})")),
              "ILLEGAL_STATE: order is closed")
        << bag;
  }
  EXPECT_EQ(lines(), before);
  // A pick replaces the stored bag instead of adding to it. Were the unavailable "bag" line still
  // in force, this sync would be refused too; three of three beers change nothing.
  pick(R"({"packed":[["beer",3]]})");
  EXPECT_EQ(types_of(sync("a", "ready")), "external_order.status_synced");
}

TEST_F(ExternalPicking, EachEventNamesThePickerAndTheLocalOrder) {
  const auto order = accept_groceries();
  act_as("waiter");
  use_device("handheld");
  const auto claimed = submit("external_order.pick_claim", about("a", R"({"takeover":true})"));
  // A takeover of an order that nobody holds is a plain claim, so the payload has no
  // "tookOverDeviceId".
  EXPECT_EQ(claimed.front().payload,
            parsed(R"({"externalOrderId":"a","staffId":"waiter","deviceId":"handheld"})"));
  EXPECT_EQ(claimed.front().order_id, order);
  const auto packed = submit("external_order.pick_update", about("a", R"({"packed":[["beer",2]]})"));
  EXPECT_EQ(made(packed, "staffId") + " " + made(packed, "deviceId"), "waiter handheld");
  EXPECT_EQ(packed.front().order_id, order);
  EXPECT_EQ(rows("SELECT picker_staff_id, picker_device_id, packed FROM external_order_picking"),
            R"(waiter|handheld|[{"externalId":"beer","count":2}])");
  EXPECT_EQ(submit("external_order.pick_release", about("a")).front().payload,
            parsed(R"({"externalOrderId":"a","deviceId":"handheld"})"));
}

TEST_F(ExternalPicking, OnlyAnAcceptedOrderThatIsNotReadyIsPicked) {
  receive("p");
  const auto claim = [&](const char* id) { return refusal("external_order.pick_claim", about(id)); };
  EXPECT_EQ(claim("p"), "ILLEGAL_STATE: external order is pending");
  EXPECT_EQ(claim("nowhere"), "NOT_FOUND: external order nowhere not found");
  accept_groceries();
  // The platform may report "picked_up" without "ready" before it, and that ends picking as well.
  sync("a", "picked_up");
  EXPECT_EQ(claim("a"), "ILLEGAL_STATE: the order is past picking");
}

TEST_F(ExternalPicking, AReplacementHasToBeSomethingThatCanBeSold) {
  accept_groceries();
  const auto stand_in = [&](const char* article) {
    return pick(fill(R"({"unavailable":["soup"],"replacements":[$]})", std::string(article)));
  };
  // The edges that still pass: the largest quantity, 9999, and a price of 0.
  EXPECT_EQ(stand_in(R"(["soup","s","Stew",9999,0])"), "(accepted)");
  for (const auto* article : {R"(["soup","  ","Stew",1,1])", R"(["soup","s"," ",1,1])",
                              R"(["soup","s","Stew",0,1])", R"(["soup","s","Stew",1,-1])"}) {
    EXPECT_EQ(stand_in(article),
              "INVARIANT: a replacement needs a sku, a name, a positive qty and a non-negative price")
        << article;
  }
}

// Unavailable wins over packed. The whole beer line of 1350 goes, and the one packed beer does not
// show up as short.
TEST_F(ExternalPicking, ALineBothPackedAndUnavailableLeavesTheOrder) {
  accept_groceries();
  pick(R"({"packed":[["beer",1]],"unavailable":["beer"]})");
  const auto events = sync("a", "ready");
  EXPECT_EQ(types_of(events), "item.voided external_order.basket_adjusted external_order.status_synced");
  EXPECT_EQ(events[1].payload, parsed(R"({"externalOrderId":"a","deltaMinor":-1350,"unavailable":["beer"],
                                          "short":[],"replaced":[]})"));
}

}  // namespace
}  // namespace tessaron::test
