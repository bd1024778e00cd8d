/*
 * Each table pairs a JSON text with the text the payload writes back, or with the message that
 * refuses it. Command payloads refuse a name they do not know, while the event payloads pass over
 * it. Records may also be given as arrays by position, where too many or too few places are
 * refused. Unset optional values drop out of the written text, whose keys stand in byte order. The
 * last test covers the component lists, which also nest in the unit update, and the text reader
 * that turns damaged input into an empty list.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/stock_act.h"
#include "model/stock_unit.h"
#include "support/support.h"

/// The payloads of the stock ledger: what each reads, refuses, and writes into the log.
namespace tessaron {
namespace {

template <class T>
constexpr auto* read = &test::read_value<T>;
using test::expect_reads;

// A line may give stockUnitId, or brand with catalogItemId, but the reader insists on neither: a
// line holding only a quantity of 0 passes. Code that takes this payload cannot assume that a unit
// was named.
TEST(StocktakeRecords, ACountNamesItsUnitEitherWayAndRefusesAnythingElse) {
  // In an array each value takes the place of a field, so [null,"b","i",2500] leaves the unit id
  // unset and fills brand, item and quantity. The quantity is the fourth place and required, which
  // is why three places are too few. It must also be written as an integer: 3.0 is refused
  // although it is a whole number.
  expect_reads<InventoryCountPayload>({
      {R"({"lines":[]})", R"({"lines":[]})"},
      {R"({"lines":[{"qtyMilli":0},[null,"b","i",2500]]})",
       R"({"lines":[{"qtyMilli":0},{"brand":"b","catalogItemId":"i","qtyMilli":2500}]})"},
      {R"({"lines":null})", "invalid type: null, expected a sequence"},
      {R"({"lines":{}})", "invalid type: map, expected a sequence"},
      {"{}", "missing field `lines`"},
      {R"({"lines":[],"reference":"x"})", "unknown field `reference`, expected `lines`"},
      {R"({"lines":[{"stockUnitId":"u","qtyMilli":1,"note":"x"}]})",
       "unknown field `note`, expected one of `stockUnitId`, `brand`, `catalogItemId`, `qtyMilli`"},
      {R"({"lines":[["u",null,null]]})",
       "invalid length 3, expected struct InventoryCountLine with 4 elements"},
      {R"({"lines":[{"stockUnitId":"u","qtyMilli":1.5}]})",
       "invalid type: floating point `1.5`, expected i64"},
      {R"({"lines":[{"stockUnitId":"u","qtyMilli":3.0}]})",
       "invalid type: floating point `3.0`, expected i64"},
      {R"({"lines":[{"stockUnitId":"u","qtyMilli":"3"}]})", R"(invalid type: string "3", expected i64)"},
      {R"([[],[]])", "invalid length 2, expected fewer elements in array"},
      {"7", "invalid type: integer `7`, expected struct InventoryCountPayload"},
  });
}

// Unknown names are passed over at both levels, extra beside the lines and qty inside one, so a
// record with more keys than this type knows can still be read.
TEST(StocktakeRecords, ACountedLineReadsAsTheLogKeepsIt) {
  // A counted line has nine places, of which the last two may be left off: seven values ending in
  // 3000 are read, while six stop short of the quantity. A previousMilli of null and one that is
  // absent are written alike, by leaving the key out.
  expect_reads<InventoryCountedPayload>({
      {R"({"countId":"c","countedByStaffId":"s","extra":1,
           "lines":[["m","u",null,null,null,null,3000],{"movementId":"m","stockUnitId":"u","qtyMilli":1,
                    "previousMilli":null,"heldMilli":500,"qty":9}]})",
       R"({"countId":"c","countedByStaffId":"s","lines":[{"movementId":"m","qtyMilli":3000,"stockUnitId":"u"},)"
       R"({"heldMilli":500,"movementId":"m","qtyMilli":1,"stockUnitId":"u"}]})"},
      {R"({"countId":"c","countedByStaffId":"s","lines":[["m","u",null,null,null,null]]})",
       "invalid length 6, expected struct InventoryCountedLine with 9 elements"},
      {R"(["c",[]])", "invalid length 2, expected struct InventoryCountedPayload with 3 elements"},
      {R"({"countId":"c","lines":[]})", "missing field `countedByStaffId`"},
  });
}

// The reason is a bare string or a map whose single key is the reason, as in theft with a null
// value, and both are written as the bare string. An empty map names no reason and is refused.
// Case counts, so Waste is not waste.
TEST(AdjustmentRecords, AnAdjustmentReadsItsReasonEitherWayAndItsNoteAsGiven) {
  // The note is the optional fourth place, so three values are enough and a null note is dropped.
  // Its outer spaces are kept. A fifth place is refused even when it holds null.
  expect_reads<InventoryAdjustPayload>({
      {R"(["u",-250,"waste"])", R"({"deltaMilli":-250,"reason":"waste","stockUnitId":"u"})"},
      {R"({"stockUnitId":"u","deltaMilli":1,"reason":{"theft":null},"note":" x "})",
       R"({"deltaMilli":1,"note":" x ","reason":"theft","stockUnitId":"u"})"},
      {R"({"stockUnitId":"u","deltaMilli":1,"reason":"other","note":null})",
       R"({"deltaMilli":1,"reason":"other","stockUnitId":"u"})"},
      {R"(["u",-250])", "invalid length 2, expected struct InventoryAdjustPayload with 4 elements"},
      {R"(["u",1,"waste",null,null])", "invalid length 5, expected fewer elements in array"},
      {R"({"stockUnitId":"u","deltaMilli":1,"reason":"waste","staffId":"s"})",
       "unknown field `staffId`, expected one of `stockUnitId`, `deltaMilli`, `reason`, `note`"},
      {R"({"stockUnitId":"u","deltaMilli":"250","reason":"waste"})",
       R"(invalid type: string "250", expected i64)"},
      {R"({"stockUnitId":"u","deltaMilli":250.0,"reason":"waste"})",
       "invalid type: floating point `250.0`, expected i64"},
      {R"({"stockUnitId":"u","deltaMilli":1,"reason":"Waste"})",
       "unknown variant `Waste`, expected one of `waste`, `breakage`, `theft`, `expired`, `correction`, `other`"},
      {R"({"stockUnitId":"u","deltaMilli":1,"reason":{}})",
       "invalid value: map, expected map with a single key"},
      {R"({"stockUnitId":"u","deltaMilli":1,"reason":1})",
       "invalid type: integer `1`, expected string or map"},
  });
  // The length in the message is the place where reading stopped, not always the size of the
  // array. With four values the optional note in the fifth place is taken as unset, and reading
  // fails at the sixth, the required staff id; the message therefore says 5, just as it does when
  // five values are given.
  expect_reads<InventoryAdjustedPayload>({
      {R"({"adjustmentId":"a","stockUnitId":"u","deltaMilli":-1,"reason":"expired","adjustedByStaffId":"s",
           "staffId":"x"})",
       R"({"adjustedByStaffId":"s","adjustmentId":"a","deltaMilli":-1,"reason":"expired","stockUnitId":"u"})"},
      {R"(["a","u",1,"waste",null,"s"])",
       R"({"adjustedByStaffId":"s","adjustmentId":"a","deltaMilli":1,"reason":"waste","stockUnitId":"u"})"},
      {R"(["a","u",1,"waste","n"])",
       "invalid length 5, expected struct InventoryAdjustedPayload with 6 elements"},
      {R"(["a","u",1,"waste"])",
       "invalid length 5, expected struct InventoryAdjustedPayload with 6 elements"},
      {R"(["a","u"])", "invalid length 2, expected struct InventoryAdjustedPayload with 6 elements"},
  });
}

// Arrays are read by position, so the order of the fields is part of the format: a field inserted
// in the middle would shift the values that follow it in arrays already written.
TEST(StockUnitRecords, CommandsAreStrictAndTheirEventsLenient) {
  // All four fields are optional, so an empty object and an empty array both give a payload with
  // nothing set. The text of a unit is not normalised: KG keeps its capitals and the spaces around
  // it.
  expect_reads<InventoryTrackPayload>({
      {"{}", "{}"},
      {"[]", "{}"},
      {R"([null,null,"Flour"," KG "])", R"({"name":"Flour","unit":" KG "})"},
      {R"(["a","b","c","d","e"])", "invalid length 5, expected fewer elements in array"},
      {R"({"brand":7})", "invalid type: integer `7`, expected a string"},
  });
  // The staff id is required and comes last, so unset fields before it have to be held open with
  // nulls. Five values that fill all the other places are still one short.
  expect_reads<InventoryTrackedPayload>({
      {R"(["u",null,null,null,null,"s"])", R"({"stockUnitId":"u","trackedByStaffId":"s"})"},
      {R"(["u","b","i","n","kg"])",
       "invalid length 5, expected struct InventoryTrackedPayload with 6 elements"},
      {"[]", "invalid length 0, expected struct InventoryTrackedPayload with 6 elements"},
  });
  // The wording of a refusal follows the number of known fields: a single name stands bare, two
  // are joined by "or", and longer lists start with "one of". The element count likewise turns
  // singular at 1.
  expect_reads<InventoryUntrackPayload>({
      {R"({"stockUnitId":"u","note":"x"})", "unknown field `note`, expected `stockUnitId`"},
      {"[]", "invalid length 0, expected struct InventoryUntrackPayload with 1 element"},
  });
  // An id has to be a string already; the number 7 is not converted into one.
  expect_reads<InventoryRetrackPayload>(
      {{R"({"stockUnitId":7})", "invalid type: integer `7`, expected a string"}});
  // The stray note is not what gets reported: it is skipped, and the record fails on the staff id
  // it lacks. The command above refuses the same text because of the note.
  expect_reads<InventoryUntrackedPayload>({
      {R"({"stockUnitId":"u","note":"x"})", "missing field `untrackedByStaffId`"},
      {R"(["u"])", "invalid length 1, expected struct InventoryUntrackedPayload with 2 elements"},
  });
  expect_reads<InventoryRetrackedPayload>({
      {R"(["u","s"])", R"({"retrackedByStaffId":"s","stockUnitId":"u"})"},
  });
  // Reading checks type and range but not sign, so -5 passes. 9223372036854775808 is one more than
  // the largest i64 and is refused instead of wrapping round. The cost is required, so null is
  // refused as well, and an unknown name is reported before the missing cost.
  expect_reads<CostingSetUnitCostPayload>({
      {R"(["u",-5])", R"({"stockUnitId":"u","unitCostMinor":-5})"},
      {R"({"stockUnitId":"u","note":"x"})",
       "unknown field `note`, expected `stockUnitId` or `unitCostMinor`"},
      {R"({"stockUnitId":"u","unitCostMinor":2.5})", "invalid type: floating point `2.5`, expected i64"},
      {R"({"stockUnitId":"u","unitCostMinor":null})", "invalid type: null, expected i64"},
      {R"({"stockUnitId":"u","unitCostMinor":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"(["u"])", "invalid length 1, expected struct CostingSetUnitCostPayload with 2 elements"},
  });
  // A cost of zero is written out like any other number and is not mistaken for an unset one.
  expect_reads<CostingUnitCostSetPayload>({
      {R"({"stockUnitId":"u","unitCostMinor":0,"setByStaffId":"s","x":1})",
       R"({"setByStaffId":"s","stockUnitId":"u","unitCostMinor":0})"},
      {R"(["u",1])", "invalid length 2, expected struct CostingUnitCostSetPayload with 3 elements"},
  });
}

// A null and an absent key read alike, so a null cannot ask for a value to be cleared. An empty
// component list is different: it is kept and written as a list.
TEST(StockUnitRecords, AnUpdateGivesOnlyWhatChanges) {
  // Components become thousandths while they are read: a per of 2 gives 2000, the second place of
  // an array is already in thousandths and stays 250, and a null there lets the third place, 3,
  // count as 3000.
  expect_reads<InventoryUpdateUnitPayload>({
      {R"(["u"])", R"({"stockUnitId":"u"})"},
      {R"({"stockUnitId":"u","mode":null,"components":[{"unit":"a","per":2},["b",250],["c",null,3]]})",
       R"({"components":[{"perMilli":2000,"unit":"a"},{"perMilli":250,"unit":"b"},{"perMilli":3000,"unit":"c"}],)"
       R"("stockUnitId":"u"})"},
      {R"({"stockUnitId":"u","components":null})", R"({"stockUnitId":"u"})"},
      {R"({"stockUnitId":"u","components":[]})", R"({"components":[],"stockUnitId":"u"})"},
      {R"({"stockUnitId":"u","components":{}})", "invalid type: map, expected a sequence"},
      {R"({"stockUnitId":7})", "invalid type: integer `7`, expected a string"},
      {R"({"stockUnitId":"u","cost":1})",
       "unknown field `cost`, expected one of `stockUnitId`, `name`, `unit`, `location`, `packMilli`, "
       "`packCode`, `reorderMilli`, `parMilli`, `components`, `yieldMilli`, `mode`"},
      // Keys are read in byte order: `name` is found wrong before `stockUnitId` is missed.
      {R"({"packMilli":1,"name":5})", "invalid type: integer `5`, expected a string"},
      {R"({"packMilli":1})", "missing field `stockUnitId`"},
  });
  // The unit id and ten nulls, with the bracket left open so that a case can add the twelfth place
  // or close the array one short.
  const std::string eleven = R"(["u",null,null,null,null,null,null,null,null,null,null)";
  // An empty unit is a value and is written back, whereas the nulls in the array leave no keys
  // behind.
  expect_reads<InventoryUnitUpdatedPayload>({
      {eleven + R"(,"s"])", R"({"stockUnitId":"u","updatedByStaffId":"s"})"},
      {eleven + "]", "invalid length 11, expected struct InventoryUnitUpdatedPayload with 12 elements"},
      {R"({"stockUnitId":"u","updatedByStaffId":"s","unit":"","x":1})",
       R"({"stockUnitId":"u","unit":"","updatedByStaffId":"s"})"},
  });
}

// The reader does not enforce the choice: a unit id alone is accepted with neither batches nor
// amount set, so that rule cannot be relied on once the payload has been read.
TEST(BatchRecords, ABatchGivesBatchesOrAnAmount) {
  // A null for batches counts as not given, which leaves the 500 standing alone. Batches are whole
  // numbers, so 2.5 is refused.
  expect_reads<InventoryMakePayload>({
      {R"({"stockUnitId":"u"})", R"({"stockUnitId":"u"})"},
      {R"(["u"])", R"({"stockUnitId":"u"})"},
      {R"({"stockUnitId":"u","batches":null,"madeMilli":500})", R"({"madeMilli":500,"stockUnitId":"u"})"},
      {R"({"stockUnitId":"u","batches":2.5})", "invalid type: floating point `2.5`, expected i64"},
      {R"({"stockUnitId":"u","madeMilli":"5"})", R"(invalid type: string "5", expected i64)"},
      {R"({"stockUnitId":"u","reason":"x"})",
       "unknown field `reason`, expected one of `stockUnitId`, `batches`, `madeMilli`, `lot`, `expiresAt`, `note`"},
  });
  // The make id alone is enough, but a note without it is not.
  expect_reads<InventoryUnmakePayload>({
      {R"(["m"])", R"({"makeId":"m"})"},
      {R"({"note":"x"})", "missing field `makeId`"},
      {R"({"makeId":"m","why":"x"})", "unknown field `why`, expected `makeId` or `note`"},
  });
  // The first five of eleven places, with the bracket left open. The inner array is one line by
  // position: movement, unit, quantity.
  const std::string five = R"(["k","u",1000,"mm",[["a","c",250]])";
  // Closed after five values, the array reports length 10: places six to ten are optional and pass
  // as unset, and reading stops at the eleventh, the staff id. Leniency covers names only, so an
  // extra key is skipped while a fourth place in a line is refused, even as null.
  expect_reads<InventoryMadePayload>({
      {five + "]", "invalid length 10, expected struct InventoryMadePayload with 11 elements"},
      {five + R"(,null,null,null,null,null,"s"])",
       R"({"lines":[{"movementId":"a","qtyMilli":250,"stockUnitId":"c"}],"madeByStaffId":"s","madeMilli":1000,)"
       R"("madeMovementId":"mm","makeId":"k","stockUnitId":"u"})"},
      {R"({"makeId":"k","stockUnitId":"u","madeMilli":1,"madeMovementId":"m","lines":{},"madeByStaffId":"s"})",
       "invalid type: map, expected a sequence"},
      {R"({"makeId":"k","stockUnitId":"u","madeMilli":1,"madeMovementId":"m","lines":[],"madeByStaffId":"s",
           "extra":true})",
       R"({"lines":[],"madeByStaffId":"s","madeMilli":1,"madeMovementId":"m","makeId":"k","stockUnitId":"u"})"},
      {R"({"makeId":"k","stockUnitId":"u","madeMilli":1,"madeMovementId":"m","madeByStaffId":"s",
           "lines":[["a","c",1,null]]})",
       "invalid length 4, expected fewer elements in array"},
  });
  // An empty list of lines is accepted, but the movement that reverses the make must be named.
  expect_reads<InventoryMakeReversedPayload>({
      {R"({"makeId":"k","stockUnitId":"u","madeMilli":1,"reversalMovementId":"r","lines":[],"reversedByStaffId":"s"})",
       R"({"lines":[],"madeMilli":1,"makeId":"k","reversalMovementId":"r","reversedByStaffId":"s","stockUnitId":"u"})"},
      {R"({"makeId":"k","stockUnitId":"u","madeMilli":1,"lines":[],"reversedByStaffId":"s"})",
       "missing field `reversalMovementId`"},
  });
}

// Thousandths win whenever they are given, even a 0 beside a per of 3. A null counts as not given
// and falls back to per, so 3 becomes 3000, and with neither the amount is 1000, one whole.
// Changing this precedence would change the amounts read from records that hold both.
TEST(StockComponentRecords, AComponentIsWrittenInThousandthsWhicheverWayItWasRead) {
  using Components = std::vector<StampedStockComponent>;
  // Refusals name StampedStockComponentWire, the shape with three places (unit, thousandths, whole
  // amount), and not the type that is asked for. Only the unit is required, and an unknown key
  // such as name is skipped.
  expect_reads<Components>({
      {R"([{"unit":"u","per":3},{"unit":"u"},{"unit":"u","perMilli":0,"per":3},{"unit":"u","perMilli":null,"per":3}])",
       R"([{"perMilli":3000,"unit":"u"},{"perMilli":1000,"unit":"u"},{"perMilli":0,"unit":"u"},)"
       R"({"perMilli":3000,"unit":"u"}])"},
      {R"([["u",250],["u",null,2],{"unit":"u","name":"Flour"}])",
       R"([{"perMilli":250,"unit":"u"},{"perMilli":2000,"unit":"u"},{"perMilli":1000,"unit":"u"}])"},
      {"[[]]", "invalid length 0, expected struct StampedStockComponentWire with 3 elements"},
      {R"([["u",1,2,3]])", "invalid length 4, expected fewer elements in array"},
      {R"([{"perMilli":5}])", "missing field `unit`"},
      {R"([{"unit":"u","per":1.5}])", "invalid type: floating point `1.5`, expected i64"},
      {"[null]", "invalid type: null, expected struct StampedStockComponentWire"},
  });
  // to_text writes the keys in the record's own order, unit first, while the tables above show
  // them in byte order. Expected texts cannot be moved from one kind of check to the other
  // unchanged.
  EXPECT_EQ(json::to_text(parse_stock_components(R"([{"per":2,"unit":"u"}])")),
            R"([{"unit":"u","perMilli":2000}])");
  // A repeated key is refused instead of letting the later value win. Only the start of the
  // message is compared, so whatever follows it may vary.
  EXPECT_TRUE(json::from_text<StampedStockComponent>(R"({"unit":"u","unit":"v"})")
                  .error()
                  .message.starts_with("duplicate field `unit`"));
  // A list is read whole or not at all: the third text starts with a good component, yet the
  // missing unit in the second empties the result. A component outside a list counts as damaged
  // too. The result alone does not tell damage from a recipe with no components.
  for (const auto* damaged : {"", "[", R"([{"unit":"u"},{"perMilli":1}])", R"({"unit":"u"})"}) {
    EXPECT_TRUE(parse_stock_components(damaged).empty()) << damaged;
  }
}

}  // namespace
}  // namespace tessaron
