/*
 * Feeds stock command and event payloads through `read_value` and compares the result with either
 * the record written back or the reason it was refused. The records come in pairs, a command and
 * the event that reports it, and the tables set the two side by side: an unknown key refuses a
 * command but is dropped from an event. Both also read from arrays by position. Records written
 * back here have their keys in byte order, not in declaration order, and leave absent members out.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/stock_act.h"
#include "model/stock_unit.h"
#include "support/support.h"

/// Tracking a stock unit, changing it, typing its cost, correcting it and making batches of it: the commands
/// refuse what they do not name, the events pass over it, and both leave the judging of values to the ledger.
namespace tessaron {
namespace {

using test::expect_cases;
using test::read_value;

// Null and absent mean the same, so a payload full of nulls comes back with only its unit id.
// Values that are merely empty or zero are kept: `components` as [], `packMilli` as 0 and `name`
// as "" all reach the handler as changes. Folding them into absence would make it impossible to
// clear a recipe or set a level to zero.
TEST(StockUnitCommands, AnUpdateCarriesOnlyTheChangesAndTellsAnEmptyRecipeFromNone) {
  // A component's amount is held in thousandths. `per` is in whole units and is multiplied up, so
  // 2 becomes a `perMilli` of 2000 and `["c",null,3]` becomes 3000. When both are given `perMilli`
  // wins, which is why `["b",150,2]` gives 150. Components are more lenient than the command
  // around them: the extra name "Rye" is passed over, while an unknown key of the command itself
  // is refused. The array form has 11 places, and a twelfth is refused even if it is null.
  expect_cases({
      {read_value<InventoryUpdateUnitPayload>, R"({"stockUnitId":"u"})", R"({"stockUnitId":"u"})"},
      {read_value<InventoryUpdateUnitPayload>, R"(["u"])", R"({"stockUnitId":"u"})"},
      {read_value<InventoryUpdateUnitPayload>,
       R"({"stockUnitId":"u","packMilli":null,"reorderMilli":null,"parMilli":null,"yieldMilli":null,)"
       R"("components":null})",
       R"({"stockUnitId":"u"})"},
      {read_value<InventoryUpdateUnitPayload>,
       R"({"stockUnitId":"u","packMilli":0,"parMilli":0,"components":[]})",
       R"({"components":[],"packMilli":0,"parMilli":0,"stockUnitId":"u"})"},
      // The measure and the mode are the handler's to judge.
      {read_value<InventoryUpdateUnitPayload>,
       R"({"stockUnitId":"u","unit":" KG ","mode":"frozen","name":""})",
       R"({"mode":"frozen","name":"","stockUnitId":"u","unit":" KG "})"},
      {read_value<InventoryUpdateUnitPayload>,
       R"(["u",null,null,null,null,null,null,null,[{"unit":"a","per":2,"name":"Rye"},["b",150,2],["c",null,3]],500,"stocked"])",
       R"({"components":[{"perMilli":2000,"unit":"a"},{"perMilli":150,"unit":"b"},{"perMilli":3000,"unit":"c"}],)"
       R"("mode":"stocked","stockUnitId":"u","yieldMilli":500})"},
      {read_value<InventoryUpdateUnitPayload>, R"({"stockUnitId":"u","components":{}})",
       "invalid type: map, expected a sequence"},
      {read_value<InventoryUpdateUnitPayload>,
       R"({"stockUnitId":"u","components":[{"unit":"a"},{"perMilli":5}]})", "missing field `unit`"},
      {read_value<InventoryUpdateUnitPayload>, R"({"stockUnitId":"u","components":[{"unit":7}]})",
       "invalid type: integer `7`, expected a string"},
      {read_value<InventoryUpdateUnitPayload>, R"({"stockUnitId":"u","updatedByStaffId":"s"})",
       "unknown field `updatedByStaffId`, expected one of `stockUnitId`, `name`, `unit`, `location`, "
       "`packMilli`, `packCode`, `reorderMilli`, `parMilli`, `components`, `yieldMilli`, `mode`"},
      {read_value<InventoryUpdateUnitPayload>, "[]",
       "invalid length 0, expected struct InventoryUpdateUnitPayload with 11 elements"},
      {read_value<InventoryUpdateUnitPayload>,
       R"(["u",null,null,null,null,null,null,null,null,null,null,null])",
       "invalid length 12, expected fewer elements in array"},
      {read_value<InventoryUpdateUnitPayload>, R"({"stockUnitId":"u","packMilli":1.5})",
       "invalid type: floating point `1.5`, expected i64"},
  });
  // The event has the command's members and then the staff id, which the command does not accept
  // and the event cannot do without. Because that id is last, at place 11, and the places between
  // it and the unit id may be missing, `["u","Flour"]` is reported as length 11. A new member
  // placed before the staff id would shift it and change how event arrays read.
  expect_cases({
      {read_value<InventoryUnitUpdatedPayload>, R"({"stockUnitId":"u","updatedByStaffId":"s","note":"x"})",
       R"({"stockUnitId":"u","updatedByStaffId":"s"})"},
      {read_value<InventoryUnitUpdatedPayload>, R"({"stockUnitId":"u"})", "missing field `updatedByStaffId`"},
      {read_value<InventoryUnitUpdatedPayload>,
       R"(["u",null,null,null,null,null,null,null,[],null,null,"s"])",
       R"({"components":[],"stockUnitId":"u","updatedByStaffId":"s"})"},
      {read_value<InventoryUnitUpdatedPayload>, R"(["u","Flour"])",
       "invalid length 11, expected struct InventoryUnitUpdatedPayload with 12 elements"},
  });
}

TEST(StockUnitCommands, TrackingNamesAnItemOrAUnitAndTheOthersNameOnlyTheUnit) {
  // All members of the tracking command are optional, so {} and [] both read as an empty record;
  // choosing between an item and a new unit is not settled by reading. The command has no
  // `stockUnitId`, while its event requires one and carries it first. The ids "unit:1" and
  // "item:main:flour" come back unchanged as plain text.
  expect_cases({
      {read_value<InventoryTrackPayload>, "{}", "{}"},
      {read_value<InventoryTrackPayload>, "[]", "{}"},
      {read_value<InventoryTrackPayload>, R"(["main","flour"])",
       R"({"brand":"main","catalogItemId":"flour"})"},
      {read_value<InventoryTrackPayload>, R"(["main","flour",null,"kg"])",
       R"({"brand":"main","catalogItemId":"flour","unit":"kg"})"},
      {read_value<InventoryTrackPayload>, R"(["main","flour",null,"kg",null])",
       "invalid length 5, expected fewer elements in array"},
      {read_value<InventoryTrackPayload>, R"({"brand":"main","catalogItemId":"flour","stockUnitId":"u"})",
       "unknown field `stockUnitId`, expected one of `brand`, `catalogItemId`, `name`, `unit`"},
      {read_value<InventoryTrackedPayload>,
       R"({"stockUnitId":"unit:1","name":"Dough","trackedByStaffId":"s","x":[]})",
       R"({"name":"Dough","stockUnitId":"unit:1","trackedByStaffId":"s"})"},
      {read_value<InventoryTrackedPayload>, R"(["item:main:flour",null,null,null,"kg","s"])",
       R"({"stockUnitId":"item:main:flour","trackedByStaffId":"s","unit":"kg"})"},
      // The length error names the place of the staff id, not the one element that was given.
      {read_value<InventoryTrackedPayload>, R"(["unit:1"])",
       "invalid length 5, expected struct InventoryTrackedPayload with 6 elements"},
  });
  // Untracking and tracking again take the same single member but are separate types, so the
  // refusals are checked for both, each naming its own struct. A null id is a type error and not a
  // missing field, since the member is there but holds no string. With only one known field the
  // message names it directly, without the "one of" used for longer lists.
  expect_cases({
      {read_value<InventoryUntrackPayload>, R"({"stockUnitId":"u","note":"x"})",
       "unknown field `note`, expected `stockUnitId`"},
      {read_value<InventoryRetrackPayload>, R"({"stockUnitId":"u","note":"x"})",
       "unknown field `note`, expected `stockUnitId`"},
      {read_value<InventoryUntrackPayload>, "[]",
       "invalid length 0, expected struct InventoryUntrackPayload with 1 element"},
      {read_value<InventoryRetrackPayload>, "[]",
       "invalid length 0, expected struct InventoryRetrackPayload with 1 element"},
      {read_value<InventoryRetrackPayload>, R"(["u","v"])",
       "invalid length 2, expected fewer elements in array"},
      {read_value<InventoryUntrackPayload>, R"({"stockUnitId":null})",
       "invalid type: null, expected a string"},
  });
}

TEST(StockUnitCommands, ATypedCostIsAWholeNumberWhateverItsSignAndACorrectionHasATypedReason) {
  // The cost must be a JSON integer: 12.5 and the string "1250" are refused and neither rounded
  // nor converted. The sign is not checked on reading, so -1 passes through. Null is refused too,
  // so this command cannot be used to say that a cost is unknown. The event drops the extra `was`,
  // whereas the command refuses `currency`.
  expect_cases({
      {read_value<CostingSetUnitCostPayload>, R"({"stockUnitId":"u","unitCostMinor":-1})",
       R"({"stockUnitId":"u","unitCostMinor":-1})"},
      {read_value<CostingSetUnitCostPayload>, R"({"stockUnitId":"u","unitCostMinor":null})",
       "invalid type: null, expected i64"},
      {read_value<CostingSetUnitCostPayload>, R"({"stockUnitId":"u","unitCostMinor":12.5})",
       "invalid type: floating point `12.5`, expected i64"},
      {read_value<CostingSetUnitCostPayload>, R"({"stockUnitId":"u","unitCostMinor":"1250"})",
       R"(invalid type: string "1250", expected i64)"},
      {read_value<CostingSetUnitCostPayload>, R"({"stockUnitId":"u","unitCostMinor":1,"currency":"GEL"})",
       "unknown field `currency`, expected `stockUnitId` or `unitCostMinor`"},
      {read_value<CostingSetUnitCostPayload>, R"(["u"])",
       "invalid length 1, expected struct CostingSetUnitCostPayload with 2 elements"},
      {read_value<CostingUnitCostSetPayload>,
       R"({"stockUnitId":"u","unitCostMinor":250,"setByStaffId":"s","was":1})",
       R"({"setByStaffId":"s","stockUnitId":"u","unitCostMinor":250})"},
      {read_value<CostingUnitCostSetPayload>, R"(["u",250])",
       "invalid length 2, expected struct CostingUnitCostSetPayload with 3 elements"},
  });
  // Three different inputs below must give exactly this record, so it is written once. It has no
  // `note`, because a null note is the same as none.
  constexpr std::string_view wasted =
      R"({"adjustedByStaffId":"s","adjustmentId":"a","deltaMilli":-500,"reason":"waste","stockUnitId":"u"})";
  // The reason may be a string or a map from its name to null, and its spelling is case-sensitive.
  // In the row with "Waste" the other members are missing as well, yet the reason is what gets
  // reported: values are checked as they are read, and missing fields only afterwards. In the
  // array form the note at place 4 may be left out but the staff id at place 5 may not, hence
  // length 5 for four elements.
  expect_cases({
      {read_value<InventoryAdjustedPayload>,
       R"({"adjustmentId":"a","stockUnitId":"u","deltaMilli":-500,"reason":"waste","adjustedByStaffId":"s",)"
       R"("previousMilli":9})",
       wasted},
      {read_value<InventoryAdjustedPayload>,
       R"({"adjustmentId":"a","stockUnitId":"u","deltaMilli":-500,"reason":{"waste":null},"note":null,)"
       R"("adjustedByStaffId":"s"})",
       wasted},
      {read_value<InventoryAdjustedPayload>, R"(["a","u",-500,"waste",null,"s"])", wasted},
      {read_value<InventoryAdjustedPayload>, R"(["a","u",250,"correction","recount","s"])",
       R"({"adjustedByStaffId":"s","adjustmentId":"a","deltaMilli":250,"note":"recount","reason":"correction",)"
       R"("stockUnitId":"u"})"},
      {read_value<InventoryAdjustedPayload>,
       R"({"stockUnitId":"u","deltaMilli":-500,"reason":"waste","adjustedByStaffId":"s"})",
       "missing field `adjustmentId`"},
      {read_value<InventoryAdjustedPayload>, R"({"reason":"Waste"})",
       "unknown variant `Waste`, expected one of `waste`, `breakage`, `theft`, `expired`, `correction`, `other`"},
      {read_value<InventoryAdjustedPayload>, R"(["a","u",-500,"waste"])",
       "invalid length 5, expected struct InventoryAdjustedPayload with 6 elements"},
  });
}

TEST(BatchRecords, AMakeGivesBatchesOrAnAmountAndItsEventCarriesWhatItCost) {
  // Only the unit id is required here; giving neither `batches` nor `madeMilli` reads just as well
  // as giving both. `expiresAt` is kept as text, so "soon" passes. Numbers are held to their type,
  // which refuses both 1.5 batches and the string "2". `yieldMilli` belongs to the unit and not to
  // a make, so the command does not know it.
  expect_cases({
      {read_value<InventoryMakePayload>, R"({"stockUnitId":"u"})", R"({"stockUnitId":"u"})"},
      {read_value<InventoryMakePayload>, R"(["u"])", R"({"stockUnitId":"u"})"},
      // Both together reach the handler, which refuses them.
      {read_value<InventoryMakePayload>,
       R"({"stockUnitId":"u","batches":2,"madeMilli":500,"expiresAt":"soon"})",
       R"({"batches":2,"expiresAt":"soon","madeMilli":500,"stockUnitId":"u"})"},
      {read_value<InventoryMakePayload>, R"({"stockUnitId":"u","batches":1.5})",
       "invalid type: floating point `1.5`, expected i64"},
      {read_value<InventoryMakePayload>, R"({"stockUnitId":"u","batches":"2"})",
       R"(invalid type: string "2", expected i64)"},
      {read_value<InventoryMakePayload>, R"({"stockUnitId":"u","yieldMilli":500})",
       "unknown field `yieldMilli`, expected one of `stockUnitId`, `batches`, `madeMilli`, `lot`, `expiresAt`, "
       "`note`"},
      {read_value<InventoryMakePayload>, R"(["u",1,null,null,null,null,null])",
       "invalid length 7, expected fewer elements in array"},
      {read_value<InventoryUnmakePayload>, R"(["m"])", R"({"makeId":"m"})"},
      {read_value<InventoryUnmakePayload>, R"({"note":"burnt"})", "missing field `makeId`"},
      {read_value<InventoryUnmakePayload>, R"({"makeId":"m","batches":1})",
       "unknown field `batches`, expected `makeId` or `note`"},
  });
  // An event's leniency covers unknown keys only. The extra `yieldMilli` is dropped, but a line
  // with a fourth array element is refused, and so is a quantity of `2.0`, which is a floating
  // point number in JSON even though its value is whole. Lines read by position as movement, unit
  // and quantity, so `["m1","flour",500]` takes 500 thousandths of flour. The five places between
  // `lines` and the staff id may be null or missing, so an array that stops after `lines` is
  // reported as length 10, the place of the staff id. The reversal needs a movement id of its own.
  expect_cases({
      {read_value<InventoryMadePayload>,
       R"({"makeId":"k","stockUnitId":"u","madeMilli":2000,"madeMovementId":"m0","lines":[["m1","flour",500]],)"
       R"("unitCostMilli":1250,"costingPolicy":"fifo","madeByStaffId":"s","yieldMilli":1000})",
       R"({"costingPolicy":"fifo","lines":[{"movementId":"m1","qtyMilli":500,"stockUnitId":"flour"}],)"
       R"("madeByStaffId":"s","madeMilli":2000,"madeMovementId":"m0","makeId":"k","stockUnitId":"u",)"
       R"("unitCostMilli":1250})"},
      {read_value<InventoryMadePayload>, R"(["k","u",2000,"m0",[],null,null,null,null,null,"s"])",
       R"({"lines":[],"madeByStaffId":"s","madeMilli":2000,"madeMovementId":"m0","makeId":"k","stockUnitId":"u"})"},
      {read_value<InventoryMadePayload>, R"(["k","u",2000,"m0",[]])",
       "invalid length 10, expected struct InventoryMadePayload with 11 elements"},
      {read_value<InventoryMadePayload>,
       R"({"makeId":"k","stockUnitId":"u","madeMilli":1,"madeMovementId":"m",)"
       R"("lines":{},"madeByStaffId":"s"})",
       "invalid type: map, expected a sequence"},
      {read_value<InventoryMakeReversedPayload>,
       R"({"makeId":"k","stockUnitId":"u","madeMilli":2000,"reversalMovementId":"m9","lines":[],)"
       R"("reversedByStaffId":"s"})",
       R"({"lines":[],"madeMilli":2000,"makeId":"k","reversalMovementId":"m9","reversedByStaffId":"s",)"
       R"("stockUnitId":"u"})"},
      {read_value<InventoryMakeReversedPayload>,
       R"({"makeId":"k","stockUnitId":"u","madeMilli":2000,"lines":[],"reversedByStaffId":"s"})",
       "missing field `reversalMovementId`"},
      {read_value<InventoryMakeReversedPayload>,
       R"({"makeId":"k","stockUnitId":"u","madeMilli":2000,"reversalMovementId":"m9","reversedByStaffId":"s",)"
       R"("lines":[{"movementId":"m1","stockUnitId":"flour","qtyMilli":2.0}]})",
       "invalid type: floating point `2.0`, expected i64"},
      {read_value<InventoryMadeLine>, R"(["m1","flour",500,1])",
       "invalid length 4, expected fewer elements in array"},
      {read_value<InventoryMadeLine>, R"(["m1","flour"])",
       "invalid length 2, expected struct InventoryMadeLine with 3 elements"},
  });
}

}  // namespace
}  // namespace tessaron
