/*
 * Submits purchasing and inventory commands to an engine that holds one supplier and one draft
 * order, then compares refusal texts, emitted events and the stored state with exact expected
 * values. The helpers build payloads for that one supplier, order and line, and each test bends
 * them by laying extra members over a sound payload. Revisions tie the steps together: the draft
 * starts at 1, an accepted save or transition adds one, and a delivery leaves the number alone. A
 * refused command leaves the revision where it was, so a test can go on with the same number after
 * a run of refusals. Results are read back through the purchasing book and through the shelf and
 * cost of the stock unit.
 */
#include "queries/purchasing.h"

#include "base/ids.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

// Suppliers, orders and deliveries answer a wrong expected revision with this same text, so the
// tests share it.
constexpr auto changed = "ILLEGAL_STATE: this document changed — reload before saving";

/// A draft for 10 kg of flour at 200 lies ready, at revision 1.
class Purchasing : public StockTest {
 protected:
  // The members declared at the end of the class are initialised before this body runs, so the
  // payload helpers can already use the ids and the tracked unit.
  Purchasing() {
    set("venue.currency", "eur");
    set("venue.currencyDigits", "2");
    // The supplier is saved before the order because the order names it by id. Both pass revision
    // 0, which stands for a document that does not exist yet.
    submit("purchasing.supplier_save", supplier_save(0));
    submit("purchasing.order_save", order_save(0));
  }

  // The revision 99 inside the supplier is a decoy: the one that counts is expectedRevision, and a
  // supplier saved three times reads back as revision 3. The spaces around the name let a test see
  // that it is trimmed on saving.
  Object supplier_save(i64 revision, const Payload& more = "{}") const {
    const auto supplier = json::to_value(Supplier{.id = supplier_id, .revision = 99, .name = " Mill "});
    return {{"expectedRevision", revision}, {"supplier", with(supplier, more)}};
  }

  // The name "?" is a placeholder that must not survive, as the issued order shows the stock
  // unit's own name. The measure has to match the unit's. Extra members go onto the single line
  // and not onto the order, so replacing the order's own members takes a further call to with().
  Object order_save(i64 revision, const Payload& more_of_line = "{}") const {
    const Object line{{"id", line_id},   {"stockUnitId", flour}, {"name", "?"},
                      {"measure", "kg"}, {"qtyMilli", 10000},    {"unitCostMinor", 200}};
    return {{"id", order_id},
            {"expectedRevision", revision},
            {"supplierId", supplier_id},
            {"reference", ""},
            {"note", ""},
            {"lines", Array{with(line, more_of_line)}}};
  }

  // Closing needs a reason that is not blank, while issuing and cancelling pass without one.
  Object transition(i64 revision, std::string_view status, std::optional<std::string> reason = {}) const {
    return {{"id", order_id}, {"expectedRevision", revision}, {"status", status}, {"reason", reason}};
  }

  /// Against the issued order, with one line for each quantity.
  Object delivery(std::initializer_list<i64> quantities_milli) const {
    // The expected revision is fixed at 2, which is the revision of a draft that was issued
    // straight after the setup. A test that saves the draft again first can't use this helper
    // unchanged. The price of 210 differs from the 200 ordered, so a cost read from the shelf
    // tells which of the two was booked.
    Array lines;
    for (const auto qty_milli : quantities_milli) {
      const Object goods{{"stockUnitId", flour}, {"qtyMilli", qty_milli}, {"unitCostMinor", 210}};
      lines.push_back(Object{{"purchaseLineId", line_id}, {"delivery", goods}});
    }
    return {{"purchaseOrderId", order_id}, {"expectedRevision", 2}, {"lines", lines}};
  }

  PurchasingView book() { return must(queries::read_purchasing_book(db())); }

  // These stay in one piece for the whole test: each payload helper refers to the same ids, so a
  // second save meets the document of the first.
  const std::string flour = track("Flour");
  const std::string supplier_id = new_id();
  const std::string order_id = new_id();
  const std::string line_id = new_id();
};

// Follows the outstanding quantity through a partial delivery, its reversal and a second delivery.
// The order is for 10000, so the first delivery of 4000 leaves 6000 open.
TEST_F(Purchasing, AnOrderIsReceivedInPartReversedAndClosed) {
  constexpr auto too_much = "INVARIANT: delivery exceeds the outstanding purchase quantity";
  set("venue.name", "Bistro");
  submit("purchasing.order_transition", transition(1, "issued"));
  const auto first = submit("purchasing.receive", delivery({4000}));
  EXPECT_EQ(types_of(first), "inventory.received purchasing.received");
  EXPECT_EQ(shelf(flour) + " " + cost(flour), "4000|0 210000|receive");
  // Either line would fit into the 6000 that are left, but together they make 6001. The lines of
  // one delivery that name the same purchase line must therefore be added up before the check.
  EXPECT_EQ(refusal("purchasing.receive", delivery({3000, 3001})), too_much);
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "cancelled")),
            "ILLEGAL_STATE: this order has deliveries — close its outstanding balance");

  // Taking the 4000 back reopens the full 10000. The 9000 delivered next would not fit if the
  // reversed receipt still counted.
  submit("inventory.unreceive", Object{{"receiveId", made(first, "receiveId")}});
  // Gives the two receipts different times. The book lists the later one first, which the checks
  // on receipts 0 and 1 below rely on.
  clock.advance(std::chrono::minutes(1));
  submit("purchasing.receive", delivery({3000, 6000}));
  EXPECT_EQ(shelf(flour), "9000|0");
  // A reason made of spaces counts as none. The accepted one on the next step loses its outer
  // spaces and is stored as "short".
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "closed", " ")),
            "INVARIANT: closing the outstanding balance needs a reason");
  submit("purchasing.order_transition", transition(2, "closed", " short "));

  const auto [suppliers, orders, receipts] = book();
  const auto& order = orders.at(0);
  EXPECT_EQ(fmt::format("{} {} {} {} {}", order.supplier.name, order.buyer_name, order.currency,
                        order.lines.at(0).name, order.closure_note.value()),
            "Mill Bistro EUR Flour short");
  EXPECT_FALSE(receipts.at(0).reversed);
  EXPECT_TRUE(receipts.at(1).reversed);
  // The revision 3 is the right one after the close, so the refusal comes from the status: a
  // closed order can't be issued again.
  EXPECT_EQ(refusal("purchasing.order_transition", transition(3, "issued")),
            "ILLEGAL_STATE: invalid purchase-order transition");
}

// Takes the whole book as text before the refused commands and compares it afterwards, so a
// partial write to any field that the book shows would be noticed.
TEST_F(Purchasing, AStaleRevisionChangesNothing) {
  const auto before = json::to_text(book());
  EXPECT_EQ(refusal("purchasing.supplier_save", supplier_save(0, R"({"name":"Other"})")), changed);
  EXPECT_EQ(refusal("purchasing.order_save", order_save(0, R"({"qtyMilli":1})")), changed);
  // The draft is at 1, so this number is ahead and not behind. The revision must match exactly,
  // and a higher one is refused too.
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "issued")), changed);
  // The order is still a draft, yet the answer is about the revision: that check comes before the
  // one for an issued order.
  EXPECT_EQ(refusal("purchasing.receive", delivery({1000})), changed);
  EXPECT_EQ(json::to_text(book()), before);
}

TEST_F(Purchasing, BadLinesAreRefused) {
  // Each entry spoils the one good line in its own way. The price 9007199254741 is refused even
  // for a quantity of 1, because a thousand times that price no longer fits below 2^53. A quantity
  // of 10000 is not a whole number of packs of 3000. A pack of 5000 at 1003 makes 200.6 for a
  // thousand, which rounds to 201 and contradicts the 200 on the line.
  const std::pair<const char*, std::string> cases[] = {
      {R"({"id":"line-1"})", "a purchasing id must be a UUID"},
      {R"({"qtyMilli":0})", "purchase quantity must be a positive safe integer"},
      {R"({"unitCostMinor":-1})", "purchase cost must be a non-negative safe integer"},
      {R"({"qtyMilli":1,"unitCostMinor":9007199254741})", "purchase amount exceeds the supported range"},
      {R"({"packMilli":0,"packCostMinor":1})", "purchase pack amount exceeds the supported range"},
      {R"({"packMilli":3000})", "order a whole number of packs"},
      {R"({"packMilli":5000,"packCostMinor":1003})", "unit cost does not match the pack quote"},
      {R"({"packCostMinor":1000})", "a pack quote needs a pack size"},
      {R"({"stockUnitId":"unit:x"})", "purchase line is not an active stock unit"},
      {R"({"measure":null})", "the stock unit's measure changed — reload the line"},
  };
  // Every round passes revision 1 again, which works because a refused save does not advance the
  // draft.
  for (const auto& [members, message] : cases) {
    EXPECT_EQ(refusal("purchasing.order_save", order_save(1, members)), "INVARIANT: " + message);
  }
  // The counterpart to the bad cases: 1002 for 5000 makes 200.4, which rounds to the stated 200,
  // and 10000 is two whole packs. The id shows that a UUID may come in braces and in mixed case.
  submit("purchasing.order_save",
         order_save(
             1, R"({"id":"{0A2B38B3-3821-7001-8ddc-ee2b07b73aa5}","packMilli":5000,"packCostMinor":1002})"));
}

// The draft was saved in EUR with an active supplier. Both facts are checked again on issuing,
// since either may have changed after the save.
TEST_F(Purchasing, IssuingChecksTheSupplierAndTheCurrencyAgain) {
  set("venue.currency", "USD");
  EXPECT_EQ(refusal("purchasing.order_transition", transition(1, "issued")),
            "INVARIANT: venue currency changed — save the draft in the current currency first");
  // Once trimmed and with the country in capitals, both entries read GE, VAT, 1, so the second is
  // a duplicate.
  EXPECT_EQ(refusal("purchasing.supplier_save",
                    supplier_save(1, R"({"identifiers":[[" ge","VAT","1"],["GE","VAT"," 1 "]]})")),
            "INVARIANT: supplier identifiers need a country, type and value, without duplicates");
  submit("purchasing.supplier_save", supplier_save(1, R"({"archived":true})"));
  // The currency still differs here, but the answer now names the supplier, so the archived check
  // runs ahead of the currency check.
  EXPECT_EQ(refusal("purchasing.order_transition", transition(1, "issued")),
            "INVARIANT: this supplier is archived");
  set("purchasing.authority", "backoffice");
  // No payload is passed, and the refusal is still about ownership: the authority setting is
  // looked at before the contents of the order.
  EXPECT_EQ(refusal("purchasing.order_save"), "ILLEGAL_STATE: the backoffice owns purchasing approval");
}

// Changes the supplier, the venue and the unit around the moment of issuing, to pin down when each
// name is copied.
TEST_F(Purchasing, AnIssuedOrderKeepsWhatItCopiedWhenItWasIssued) {
  set("venue.currency", "usd");
  // Saving again moves the draft to revision 2 and replaces its EUR with the venue's new currency,
  // stored in capitals.
  submit("purchasing.order_save", order_save(1));
  set("venue.name", "Bistro");
  // The rename falls between the last save and the issuing. The order later shows "Rye flour", so
  // the line's name is taken at issue and not left as the draft had it.
  submit("inventory.update_unit", Object{{"stockUnitId", flour}, {"name", "Rye flour"}});
  EXPECT_EQ(book().orders.at(0).issued_at, std::nullopt);
  // The test's own clock stands still until it is advanced, so this reading equals the time that
  // the transition records.
  const auto issued_at = timestamp(clock.now());
  submit("purchasing.order_transition", transition(2, "issued"));

  submit("purchasing.supplier_save", supplier_save(1, R"({"name":"New mill"})"));
  set("venue.name", "Brasserie");
  // More than a full day passes, so a close that overwrote the issue time would show up as a
  // different date.
  clock.advance(std::chrono::hours(26));
  submit("purchasing.order_transition", transition(3, "closed", "short"));
  const auto order = book().orders.at(0);
  EXPECT_EQ(fmt::format("{} {} {} {} {} {}", order.revision, order.currency,
                        order.lines.at(0).unit_cost_minor.value(), order.lines.at(0).name,
                        order.supplier.name, order.buyer_name),
            "4 USD 200 Rye flour Mill Bistro");
  // The day it was issued, which its document shows, stays that day once it is closed.
  EXPECT_EQ(order.issued_at, issued_at);
}

// The order is never issued in this test: a draft already counts as open and ties down the unit it
// names.
TEST_F(Purchasing, AnOpenOrderHoldsItsUnitsAsTheyAre) {
  const Object unit{{"stockUnitId", flour}};
  EXPECT_EQ(refusal("inventory.untrack", unit),
            "INVARIANT: an open purchase order depends on this unit — close it before archiving");
  EXPECT_EQ(
      refusal("inventory.update_unit", with(unit, R"({"unit":"g"})")),
      "INVARIANT: an open purchase order depends on this unit — close it before changing the measure or "
      "production mode");
  // A change of letter case alone is not a change of measure, so "KG" passes where "g" was
  // refused.
  submit("inventory.update_unit", with(unit, R"({"unit":"KG"})"));
  // Cancelling the draft releases the unit, and the untracking refused above now goes through.
  submit("purchasing.order_transition", transition(1, "cancelled"));
  submit("inventory.untrack", unit);
}

// Each step leaves the earlier obstacles in place or removes them on purpose, so the message tells
// which check comes first.
TEST_F(Purchasing, NeedsThePermissionThenInventoryThenPurchasing) {
  submit("purchasing.order_transition", transition(1, "issued"));
  act_as("waiter");
  EXPECT_EQ(refusal("purchasing.supplier_save", supplier_save(1)),
            "FORBIDDEN: this account may not purchasing.write");
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "closed", "late")),
            "FORBIDDEN: this account may not purchasing.write");
  // Receiving asks for the right to read purchasing first, where saving and transitions ask for
  // the right to write. The right to change the shelf is checked later, by the delivery.
  EXPECT_EQ(refusal("purchasing.receive", delivery({1000})),
            "FORBIDDEN: this account may not purchasing.read");
  act_as("owner");
  set("purchasing.enabled", "TRUE");
  // The switch does not take "TRUE" in capitals as on.
  EXPECT_EQ(refusal("purchasing.receive", delivery({1000})), "INVARIANT: purchasing.enabled is off");
  set("inventory.enabled", "false");
  // Purchasing is still off from the step above, but the answer names inventory, so that switch is
  // checked first.
  EXPECT_EQ(refusal("purchasing.order_save", order_save(1)), "INVARIANT: inventory.enabled is off");
}

// Walks the order through draft, issued and cancelled, and tries the moves that each state
// forbids.
TEST_F(Purchasing, AnOrderMovesOnlyForwardAndIsCancelledOnceEveryDeliveryIsTakenBack) {
  constexpr auto invalid = "ILLEGAL_STATE: invalid purchase-order transition";
  // A reason is given so that the refusal can be due to nothing but the step from draft to closed.
  EXPECT_EQ(refusal("purchasing.order_transition", transition(1, "closed", "late")), invalid);
  EXPECT_EQ(refusal("purchasing.order_transition", transition(1, "draft")), invalid);
  // The helper's revision 2 is replaced by the draft's real one. With 2 the command would stop at
  // the revision check and not reach the status.
  EXPECT_EQ(refusal("purchasing.receive", with(delivery({1000}), R"({"expectedRevision":1})")),
            "ILLEGAL_STATE: receive against an issued purchase order");
  submit("purchasing.order_transition", transition(1, "issued"));
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "issued")), invalid);
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "draft")), invalid);
  EXPECT_EQ(refusal("purchasing.order_save", order_save(2)),
            "ILLEGAL_STATE: only a local draft can be edited");

  // Receiving leaves the revision where it was, so both deliveries name revision 2.
  const auto first = submit("purchasing.receive", delivery({4000}));
  const auto second = submit("purchasing.receive", delivery({1500}));
  EXPECT_EQ(shelf(flour), "5500|0");
  submit("inventory.unreceive", Object{{"receiveId", made(first, "receiveId")}});
  // One delivery of 1500 still stands, so cancelling is refused until that one is reversed as
  // well.
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "cancelled")),
            "ILLEGAL_STATE: this order has deliveries — close its outstanding balance");
  submit("inventory.unreceive", Object{{"receiveId", made(second, "receiveId")}});
  submit("purchasing.order_transition", transition(2, "cancelled"));
  EXPECT_EQ(shelf(flour), "0|0");
  for (const auto* status : {"draft", "issued", "closed"}) {
    // The reason keeps "closed" from failing for want of one, so all three statuses fail on the
    // transition itself.
    EXPECT_EQ(refusal("purchasing.order_transition", transition(3, status, "again")), invalid) << status;
  }
  const auto [suppliers, orders, receipts] = book();
  // Both deliveries stay in the book after their reversal, hence two receipts on a cancelled
  // order.
  EXPECT_EQ(
      fmt::format("{} {} {}", orders.at(0).revision, json::wire_name(orders.at(0).status), receipts.size()),
      "3 cancelled 2");
}

// Sends deliveries that are wrong in one respect each, then a good one, and at last one that would
// overflow the shelf.
TEST_F(Purchasing, ADeliveryIsCheckedAgainstItsLineAndBookedAsSent) {
  submit("purchasing.order_transition", transition(1, "issued"));
  // Lays the given members over a sound line for 1000 of flour. That line has no cost, so a cost
  // appears where a case adds it.
  const auto against = [&](const Payload& goods) {
    const json::Value line =
        Object{{"purchaseLineId", line_id},
               {"delivery", with(Object{{"stockUnitId", flour}, {"qtyMilli", 1000}}, goods)}};
    return refusal("purchasing.receive",
                   Object{{"purchaseOrderId", order_id}, {"expectedRevision", 2}, {"lines", Array{line}}});
  };
  const auto other = track("Sugar");
  // The first case still carries the flour's id, so a catalog item beside the right stock unit is
  // refused too. A different unit is refused even though it is tracked.
  const std::pair<json::Value, std::string> cases[] = {
      {parsed(R"({"brand":"house","catalogItemId":"burger"})"),
       "delivery must name the purchase line's stock unit"},
      {Object{{"stockUnitId", other}}, "delivery must name the purchase line's stock unit"},
      {parsed(R"({"qtyMilli":0})"), "invalid delivery quantity or cost"},
      {parsed(R"({"unitCostMinor":-1})"), "invalid delivery quantity or cost"},
      {parsed(R"({"packMilli":1000,"packCostMinor":9007199254740991})"),
       "purchase pack amount exceeds the supported range"},
  };
  for (const auto& [goods, message] : cases) {
    EXPECT_EQ(against(goods), "INVARIANT: " + message) << goods.dump();
  }
  EXPECT_EQ(refusal("purchasing.receive",
                    Object{{"purchaseOrderId", order_id},
                           {"expectedRevision", 2},
                           {"lines",
                            Array{Object{{"purchaseLineId", new_id()},
                                         {"delivery", Object{{"stockUnitId", flour}, {"qtyMilli", 1}}}}}}}),
            "INVARIANT: no such purchase line");
  EXPECT_EQ(refusal("purchasing.receive", delivery({})), "INVARIANT: a delivery needs at least one line");

  // Whoever may see the order but not touch the shelf is stopped by the delivery itself.
  set("permissions", R"({"v":1,"default":"standard","roles":{"owner":"full","manager":"full",)"
                     R"("buyer":{"grants":["purchasing.read"]}}})");
  add_staff("buyer", "buyer");
  act_as("buyer");
  EXPECT_EQ(refusal("purchasing.receive", delivery({1000})),
            "FORBIDDEN: this account may not inventory.write");
  act_as("owner");

  set("venue.currency", "USD");
  // The order was saved in EUR. Its currency is compared with the venue's at the time of
  // receiving, not just at issue.
  EXPECT_EQ(refusal("purchasing.receive", delivery({1000})),
            "INVARIANT: purchase order currency differs from this stock ledger");
  set("venue.currency", "EUR");
  // NULL means that no stock was ever booked for the unit. After a booking and its reversal the
  // shelf reads 0 instead, so this proves that no refused delivery got through.
  EXPECT_EQ(shelf(flour), "NULL|0");

  // A price that differs from the order's is what the shelf is costed at, and the reference stays as typed.
  const auto events = submit("purchasing.receive", with(delivery({2500}), R"({"reference":" DN 7 "})"));
  // The stock event comes first and the purchasing event second. Both carry the reference with its
  // spaces, unlike reasons and names, which are trimmed.
  EXPECT_EQ(events.at(0).payload["reference"].string_or(), " DN 7 ");
  EXPECT_EQ(events.at(1).payload["reference"].string_or(), " DN 7 ");
  // The purchasing event points to the stock receipt by this id, which is also the one a reversal
  // has to name.
  EXPECT_EQ(events.at(1).payload["receiveId"].string_or(), made(events, "receiveId"));
  EXPECT_EQ(shelf(flour) + " " + cost(flour), "2500|0 210000|receive");

  // Fills the shelf up to 2^53 - 1, counting the 2500 already there. One more is too much for the
  // shelf, though the order still has 7500 outstanding.
  receive(flour, 9'007'199'254'740'991 - 2500);
  EXPECT_EQ(refusal("purchasing.receive", delivery({1})),
            "INVARIANT: stock quantity exceeds the supported range");
}

// Starts with the number of lines, goes on to the rounding of pack prices and ends with the limits
// on a line and on the total.
TEST_F(Purchasing, AnOrderHoldsOneToTwoHundredLinesPricedByThePackOrTheUnit) {
  // Replaces the order's lines with the given number of valid ones. They have separate ids but
  // share one stock unit, which is allowed, and they carry no price, which is allowed as well.
  const auto lines_of = [&](std::size_t count) {
    Array lines;
    for (std::size_t index = 0; index < count; ++index) {
      lines.push_back(Object{
          {"id", new_id()}, {"stockUnitId", flour}, {"name", "?"}, {"measure", "kg"}, {"qtyMilli", 1000}});
    }
    return with(order_save(1), Object{{"lines", lines}});
  };
  for (const std::size_t count : {0, 201}) {
    EXPECT_EQ(refusal("purchasing.order_save", lines_of(count)),
              "INVARIANT: a purchase order needs 1 to 200 lines");
  }
  submit("purchasing.order_save", lines_of(200));

  // A pack of 3 kg at 1.00 is 33.3 a kilogram, which rounds to 33.
  EXPECT_EQ(
      refusal("purchasing.order_save",
              order_save(2, R"({"qtyMilli":6000,"packMilli":3000,"packCostMinor":100,"unitCostMinor":34})")),
      "INVARIANT: unit cost does not match the pack quote");
  submit("purchasing.order_save",
         order_save(2, R"({"qtyMilli":6000,"packMilli":3000,"packCostMinor":100,"unitCostMinor":33})"));
  // At the largest unit price a line may hold a thousand kilograms, which costs 9007199254740000, and no
  // more.
  const auto at_most = [&](i64 qty_milli) {
    // A unit price applies to a quantity of 1000. At 1000000 the amount is 9007199254740 times
    // 1000, which is below 9007199254740991. A quantity of 1000001 adds about nine thousand
    // million and passes it.
    return Object{{"id", new_id()},  {"stockUnitId", flour},  {"name", "?"},
                  {"measure", "kg"}, {"qtyMilli", qty_milli}, {"unitCostMinor", 9007199254740}};
  };
  EXPECT_EQ(refusal("purchasing.order_save", with(order_save(3), Object{{"lines", Array{at_most(1000001)}}})),
            "INVARIANT: purchase amount exceeds the supported range");
  submit("purchasing.order_save", with(order_save(3), Object{{"lines", Array{at_most(1000000)}}}));
  // Each line is within the range by itself. The second adds 9007199254740, and the sum of
  // 9016206453994740 is what goes over.
  EXPECT_EQ(refusal("purchasing.order_save",
                    with(order_save(4), Object{{"lines", Array{at_most(1000000), at_most(1000)}}})),
            "INVARIANT: purchase total exceeds the supported range");
}

// Sends identifiers as short arrays of country, type and value, and reads them back as objects
// with named members.
TEST_F(Purchasing, SupplierIdentifiersAreNormalisedAndCountedBeforeTheyAreStored) {
  const auto with_identifiers = [&](i64 revision, const Array& identifiers) {
    return supplier_save(revision, Object{{"identifiers", identifiers}});
  };
  Array twenty;
  // The values run from 0 to 19, so all entries differ and the refusal of the twenty-first is due
  // to the count and not to a duplicate.
  for (int index = 0; index < 20; ++index) twenty.push_back(Array{"GE", "VAT", std::to_string(index)});
  submit("purchasing.supplier_save", with_identifiers(1, twenty));
  twenty.push_back(Array{"GE", "VAT", "20"});
  EXPECT_EQ(refusal("purchasing.supplier_save", with_identifiers(2, twenty)),
            "INVARIANT: too many supplier identifiers");
  // The country must come down to two letters: three letters, a digit and a blank each fail.
  for (const auto* country : {"GEO", "G1", " "}) {
    EXPECT_EQ(refusal("purchasing.supplier_save", with_identifiers(2, Array{Array{country, "VAT", "1"}})),
              "INVARIANT: supplier identifiers need a country, type and value, without duplicates")
        << country;
  }
  // The country is put in capitals but the type keeps its case, so "vat" and "VAT" are two
  // identifiers and not a duplicate.
  submit("purchasing.supplier_save",
         with_identifiers(2, Array{Array{" ge ", "vat", " 1 "}, Array{"GE", "VAT", "1"}}));
  const auto supplier = book().suppliers.at(0);
  EXPECT_EQ(json::to_text(supplier.identifiers),
            R"([{"country":"GE","kind":"vat","value":"1"},{"country":"GE","kind":"VAT","value":"1"}])");
  EXPECT_EQ(fmt::format("{} {}", supplier.name, supplier.revision), "Mill 3");

  // A supplier with a new id has no revision to match, so expecting 5 is refused like any stale
  // number and creates nothing.
  EXPECT_EQ(refusal("purchasing.supplier_save", supplier_save(5, Object{{"id", new_id()}})), changed);
  EXPECT_EQ(refusal("purchasing.supplier_save", supplier_save(3, R"({"name":"  "})")),
            "INVARIANT: a supplier needs a name");
}

TEST_F(Purchasing, AnOrderThatTheBackOfficeOwnsIsLeftToIt) {
  submit("purchasing.order_transition", transition(1, "issued"));
  // Writes the owner straight into the stored document, as the tests have no command here that
  // would hand an order over.
  tamper(R"(UPDATE purchase_orders SET document = json_set(document, '$.ownerScope', 'hq'))");
  // Revision, reason and status would all do for a local order, so ownership is what stops it.
  // Receiving and saving are refused as well, each with its own text.
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "closed", "late")),
            "ILLEGAL_STATE: the backoffice owns this order");
  EXPECT_EQ(refusal("purchasing.receive", delivery({1000})),
            "ILLEGAL_STATE: managed receiving requires the purchasing sync capability");
  EXPECT_EQ(refusal("purchasing.order_save", order_save(2)),
            "ILLEGAL_STATE: only a local draft can be edited");
}

TEST_F(Purchasing, ReversingADeliveryThatNoOrderNamesLeavesPurchasingAlone) {
  submit("purchasing.order_transition", transition(1, "issued"));
  submit("purchasing.receive", delivery({4000}));
  const auto before = json::to_text(book());
  // This receipt of 1000 is booked straight into the stock and no order knows it. Reversing it
  // must find no purchase receipt to mark, and must not fail for that.
  submit("inventory.unreceive", Object{{"receiveId", receive(flour, 1000)}});
  EXPECT_EQ(json::to_text(book()), before);
  // What remains is the order's own delivery of 4000.
  EXPECT_EQ(shelf(flour), "4000|0");
}

}  // namespace
}  // namespace tessaron::test
