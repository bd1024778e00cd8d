/*
 * Feeds payloads of order lines, checks, returns, purchases and external items through their
 * readers and compares the outcome. `read_value` gives the accepted record with its keys in
 * alphabetical order, or an error without a position; `from_text` is used where the position or a
 * repeated key matters. The stock component column has its own pair of functions, one to parse it
 * and one to write it. Together the cases fix, record by record, which keys may be missing, null
 * or unknown.
 */
#include "model/line.h"

#include <gtest/gtest.h>

#include "json/json.h"
#include "model/check.h"
#include "model/discount.h"
#include "model/external_item.h"
#include "model/order_stamp.h"
#include "model/purchase_line.h"
#include "model/return_line.h"
#include "model/split.h"
#include "support/support.h"

namespace tessaron {
namespace {

using test::read_value;

TEST(StockComponents, WholeUnitsOfEarlyStampsAreScaled) {
  // The three forms of an amount: `per` counts whole units and is multiplied by 1000, so 3 becomes
  // 3000; `perMilli` wins when both are present, so 150 stays; with neither, as in `["c"]`, one
  // whole unit or 1000 is assumed.
  const auto components =
      parse_stock_components(R"([{"unit":"a","per":3},{"unit":"b","perMilli":150,"per":3},["c"]])");
  EXPECT_EQ(stock_components_column(components),
            R"([{"unit":"a","perMilli":3000},{"unit":"b","perMilli":150},{"unit":"c","perMilli":1000}])");
}

TEST(StockComponents, AnUnreadableColumnMovesNothing) {
  // One bad element discards the whole list: `a` is readable, but the 7 after it leaves nothing.
  // The last amount is the largest 64-bit integer, which cannot be multiplied by 1000 without
  // overflowing. Each of these ends as no column at all rather than as an empty list.
  for (const auto* text :
       {"", "null", R"([{"unit":"a"},7])", R"([{"unit":"a","per":9223372036854775807}])"}) {
    EXPECT_EQ(stock_components_column(parse_stock_components(text)), std::nullopt) << text;
  }
}

TEST(LineRecords, EventsLeaveOutWhatIsAbsentExceptWhoSplit) {
  // The nulls in the array only hold places and leave no key behind, while `toGo`, beyond the end
  // of the array, is still written as false.
  EXPECT_EQ(read_value<ItemAddedPayload>(R"(["l",null,"c","b","n","{}",1,null,null,null,5,[],5])"),
            R"({"brand":"b","catalogItemId":"c","lineTotalMinor":5,"modifiers":[],"name":"n",)"
            R"("nameI18n":"{}","orderItemId":"l","qty":1,"toGo":false,"unitPriceMinor":5})");
  // Who split is written as null even though the input never mentions it; a check without lines
  // gets an empty list.
  EXPECT_EQ(read_value<OrderSplitEventPayload>(R"({"checks":[["c","amount",5,null,0]]})"),
            R"({"checks":[{"amountMinor":5,"checkId":"c","kind":"amount","lines":[],"seq":0}],)"
            R"("splitByStaffId":null})");
  // `kind` falls back to `charge` and `appliesToFixedCharges` to false when left out.
  EXPECT_EQ(
      read_value<StampedCharge>(R"({"chargeId":"c","label":"l","basis":"b","removalRequiresApproval":true})"),
      R"({"appliesToFixedCharges":false,"basis":"b","chargeId":"c","kind":"charge","label":"l",)"
      R"("removalRequiresApproval":true})");
}

TEST(LineRecords, ANoteLeftOutIsTheEmptyOneThatClearsIt) {
  // Always written, so that a device of the last release, which asks for it, reads both.
  EXPECT_EQ(read_value<ItemNotePayload>(R"({"orderItemId":"l"})"), R"({"note":"","orderItemId":"l"})");
  EXPECT_EQ(read_value<ItemNoteChangedPayload>(R"({"orderItemId":"l"})"), R"({"note":"","orderItemId":"l"})");
  // The default covers only a missing key; an explicit null is not a string.
  EXPECT_EQ(read_value<ItemNotePayload>(R"({"orderItemId":"l","note":null})"),
            "invalid type: null, expected a string");
}

TEST(LineRecords, FaultyPayloadsSayWhatIsWrong) {
  // The number is the place that could not be filled, not the length of the array. Four elements
  // were given; place 4, `qtyMilli`, is optional and passed over, and the required unit price at
  // place 5 is missing, counting from zero.
  EXPECT_EQ(read_value<ItemAddPayload>(R"(["o","i","b",1])"),
            "invalid length 5, expected struct ItemAddPayload with 12 elements");
  EXPECT_EQ(read_value<ItemSetModifiersPayload>(R"({"orderItemId":"l","modifiers":null})"),
            "invalid type: null, expected a sequence");
  // The required `discountId` is missing too, but the unknown key is reported first.
  EXPECT_EQ(read_value<DiscountRemovePayload>(R"({"id":"d"})"), "unknown field `id`, expected `discountId`");
  // By position all nine elements are needed, although the keyed form further down may leave out
  // the optional ones.
  EXPECT_EQ(read_value<PurchaseLine>(R"(["i","u","n",null,null,1000,null,null])"),
            "invalid length 8, expected struct PurchaseLine with 9 elements");
  EXPECT_EQ(read_value<ReturnedLine>(R"({"orderItemId":"l","qtyMilli":1,"restock":true})"),
            "missing field `restocked`");
  // The error of a nested record names only the field, not the record it sits in.
  EXPECT_EQ(read_value<ExternalItem>(R"(["e",null,null,"n",1,5,null,null,{"unit":"g"}])"),
            "missing field `quantityMilli`");
}

TEST(LineRecords, EachKeepsItsOwnPresenceAndUnknownKeyRules) {
  // All-optional records read from nothing.
  EXPECT_EQ(read_value<CheckDraft>("{}"), R"({"lines":[]})");
  EXPECT_EQ(read_value<ExternalOrderPromotion>(R"({"kind":"x"})"), "{}");
  EXPECT_EQ(read_value<CheckDraft>(R"({"lines":["l1"]})"),
            R"(invalid type: string "l1", expected struct CheckLineDraft)");
  // One list may mix lines in keyed and array form. The unknown `x` is skipped.
  EXPECT_EQ(read_value<ChildDraft>(R"({"lines":[{"orderItemId":"l","qty":1},["m",2]],"guestCount":2,"x":0})"),
            R"({"guestCount":2,"lines":[{"orderItemId":"l","qty":1},{"orderItemId":"m","qty":2}]})");

  EXPECT_EQ(read_value<ReturnedLine>(R"({"orderItemId":"l","qtyMilli":1,"restock":false,"restocked":[]})"),
            R"({"orderItemId":"l","qtyMilli":1,"restock":false,"restocked":[]})");
  // The input refuses a key it does not know, whereas the draft above skips one.
  EXPECT_EQ(read_value<ReturnLineInput>(R"({"orderItemId":"l","qtyMilli":1,"restock":true,"reason":"r"})"),
            "unknown field `reason`, expected one of `orderItemId`, `qtyMilli`, `restock`");
  EXPECT_EQ(read_value<ReturnRefundInput>(R"(["t"])"),
            "invalid length 1, expected struct ReturnRefundInput with 2 elements");
  EXPECT_EQ(read_value<ReturnRefund>(R"(["r","t","voucher",null,5])"),
            "unknown variant `voucher`, expected one of `cash`, `card`, `platform`, `other`");
  // A rate of 0 is a value and is written.
  EXPECT_EQ(read_value<RestampedLine>(R"(["l",0])"), R"({"orderItemId":"l","vatBp":0})");

  // Five optional keys left out come back as null instead of disappearing.
  EXPECT_EQ(read_value<PurchaseLine>(R"({"id":"i","stockUnitId":"u","name":"n","qtyMilli":1000})"),
            R"({"id":"i","measure":null,"name":"n","packCostMinor":null,"packMilli":null,"qtyMilli":1000,)"
            R"("stockUnitId":"u","supplierSku":null,"unitCostMinor":null})");
  EXPECT_EQ(read_value<SupplierIdentifier>(R"({"country":"GE","kind":"vat"})"), "missing field `value`");
  // Key names are case-sensitive, so `Value` counts as unknown and is reported ahead of the
  // missing `value`.
  EXPECT_EQ(read_value<SupplierIdentifier>(R"({"country":"GE","kind":"vat","Value":"1"})"),
            "unknown field `Value`, expected one of `country`, `kind`, `value`");
  // Serials may be left out, as the next case shows, and are then not written either; null is
  // refused.
  EXPECT_EQ(read_value<InventoryReceiveLine>(R"({"stockUnitId":"u","qtyMilli":1,"serials":null})"),
            "invalid type: null, expected a sequence");
  EXPECT_EQ(read_value<InventoryReceiveLine>(R"({"stockUnitId":"u","qtyMilli":1})"),
            R"({"qtyMilli":1,"stockUnitId":"u"})");
  // Without a price change the modifier gets 0, but a null is not taken for that default.
  EXPECT_EQ(read_value<ExternalItemModifier>(R"({"name":"n"})"), R"({"name":"n","priceDeltaMinor":0})");
  EXPECT_EQ(read_value<ExternalItemModifier>(R"({"name":"n","priceDeltaMinor":null})"),
            "invalid type: null, expected i64");

  // From stored text a key may stand twice, which is refused.
  EXPECT_EQ(test::error_of(json::from_text<std::vector<ExternalPickCount>>(
                R"([{"externalId":"e","count":1,"count":2}])")),
            "duplicate field `count` at line 1 column 36");
}

}  // namespace
}  // namespace tessaron
