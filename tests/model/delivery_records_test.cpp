#include <gtest/gtest.h>

#include "json/json.h"
#include "model/purchase_line.h"
#include "model/stock_act.h"
#include "support/support.h"

/// Deliveries into the stock ledger and their reversal: the commands as the receiving screens send them, and
/// the events as the projection reads them back on every device and in every rebuild.
namespace tessaron {
namespace {

template <class T>
constexpr auto* read = &test::read_value<T>;
template <class T>
constexpr auto* read_text = &test::read_text<T>;
using test::expect_cases;

constexpr std::string_view receive_line_keys =
    "one of `stockUnitId`, `brand`, `catalogItemId`, `qtyMilli`, `unitCostMinor`, `lot`, `expiresAt`, "
    "`serials`, `packMilli`, `packCostMinor`";

TEST(DeliveryCommands, ALineNeedsOnlyItsQuantityAndLeavesOutWhatItDoesNotCarry) {
  const std::string unknown_name = fmt::format("unknown field `name`, expected {}", receive_line_keys);
  const std::string unknown_aaa = fmt::format("unknown field `aaa`, expected {}", receive_line_keys);
  expect_cases({
      {read<InventoryReceiveLine>, R"({"qtyMilli":5000})", R"({"qtyMilli":5000})"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":5000,"serials":[],"lot":null,"packMilli":null})",
       R"({"qtyMilli":5000})"},
      {read<InventoryReceiveLine>, R"({"lot":"L1"})", "missing field `qtyMilli`"},
      {read<InventoryReceiveLine>, "[null,null,null,5000]", R"({"qtyMilli":5000})"},
      {read<InventoryReceiveLine>, R"(["u",null,null,-5,0,"","x",["s1","s1"],0,0])",
       R"({"expiresAt":"x","lot":"","packCostMinor":0,"packMilli":0,"qtyMilli":-5,"serials":["s1","s1"],)"
       R"("stockUnitId":"u","unitCostMinor":0})"},
      {read<InventoryReceiveLine>, "[null,null,null]",
       "invalid length 3, expected struct InventoryReceiveLine with 10 elements"},
      {read<InventoryReceiveLine>, "[null,null,null,1,null,null,null,[],null,null,null]",
       "invalid length 11, expected fewer elements in array"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":1,"serials":null})",
       "invalid type: null, expected a sequence"},
      {read<InventoryReceiveLine>, "[null,null,null,1,null,null,null,null]",
       "invalid type: null, expected a sequence"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":1,"serials":["a",7]})",
       "invalid type: integer `7`, expected a string"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":2.0})", "invalid type: floating point `2.0`, expected i64"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":1e3})",
       "invalid type: floating point `1000.0`, expected i64"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":"5000"})", R"(invalid type: string "5000", expected i64)"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":null})", "invalid type: null, expected i64"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":9223372036854775807})",
       R"({"qtyMilli":9223372036854775807})"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {read<InventoryReceiveLine>, R"({"qtyMilli":1,"name":"Flour"})", unknown_name},
      // The unknown key comes first in byte order, so it is named before the fraction is looked at.
      {read<InventoryReceiveLine>, R"({"qtyMilli":2.5,"aaa":1})", unknown_aaa},
      {read<InventoryReceiveLine>, "null", "invalid type: null, expected struct InventoryReceiveLine"},
      {read<InventoryReceiveLine>, "12", "invalid type: integer `12`, expected struct InventoryReceiveLine"},
      {read<InventoryReceiveLine>, R"("5kg")",
       R"(invalid type: string "5kg", expected struct InventoryReceiveLine)"},
      {read_text<InventoryReceiveLine>, R"( [ null , "main" , "flour" , 5000 ] )",
       R"({"brand":"main","catalogItemId":"flour","qtyMilli":5000})"},
      {read_text<InventoryReceiveLine>, "[null,null,null,1,null,null,null,[],null,null,null]",
       "trailing characters at line 1 column 47"},
      {read_text<InventoryReceiveLine>, R"({"qtyMilli":1,"qtyMilli":2})",
       "duplicate field `qtyMilli` at line 1 column 24"},
      {read_text<InventoryReceiveLine>, "[null,null,null,1,]", "trailing comma at line 1 column 19"},
      {read_text<InventoryReceiveLine>, R"({"qtyMilli":1)",
       "EOF while parsing an object at line 1 column 13"},
  });
}

TEST(DeliveryCommands, ADeliveryAndItsReversalRefuseKeysTheyDoNotHave) {
  expect_cases({
      {read<InventoryReceivePayload>, R"({"lines":[]})", R"({"lines":[]})"},
      {read<InventoryReceivePayload>, R"({"lines":[[null,null,null,5]],"reference":null})",
       R"({"lines":[{"qtyMilli":5}]})"},
      {read<InventoryReceivePayload>, R"([[{"qtyMilli":5}],"DN-7"])",
       R"({"lines":[{"qtyMilli":5}],"reference":"DN-7"})"},
      {read<InventoryReceivePayload>, "[[]]", R"({"lines":[]})"},
      {read<InventoryReceivePayload>, "[]",
       "invalid length 0, expected struct InventoryReceivePayload with 2 elements"},
      {read<InventoryReceivePayload>, R"({"reference":"DN-7"})", "missing field `lines`"},
      {read<InventoryReceivePayload>, R"({"lines":null})", "invalid type: null, expected a sequence"},
      {read<InventoryReceivePayload>, R"({"lines":[],"note":"x"})",
       "unknown field `note`, expected `lines` or `reference`"},
      {read<InventoryReceivePayload>, R"({"lines":[{"qtyMilli":1},{}]})", "missing field `qtyMilli`"},
      {read<InventoryUnreceivePayload>, R"(["r"])", R"({"receiveId":"r"})"},
      {read<InventoryUnreceivePayload>, R"({"receiveId":"r","note":null})", R"({"receiveId":"r"})"},
      {read<InventoryUnreceivePayload>, R"({"receiveId":"r","note":"wrong supplier"})",
       R"({"note":"wrong supplier","receiveId":"r"})"},
      {read<InventoryUnreceivePayload>, "[]",
       "invalid length 0, expected struct InventoryUnreceivePayload with 2 elements"},
      {read<InventoryUnreceivePayload>, R"({"note":"x"})", "missing field `receiveId`"},
      {read<InventoryUnreceivePayload>, R"({"receiveId":null})", "invalid type: null, expected a string"},
      {read<InventoryUnreceivePayload>, R"({"receiveId":"r","reason":"x"})",
       "unknown field `reason`, expected `receiveId` or `note`"},
  });
}

TEST(DeliveryEvents, AReversalPassesOverKeysOfLaterVersionsAndNeedsWhoReversedIt) {
  expect_cases({
      {read<InventoryReceiveReversedPayload>,
       R"({"receiveId":"r","lines":[{"movementId":"m2","reversedMovementId":"m1","stockUnitId":"u",)"
       R"("qtyMilli":5000,"name":"x"},["m4","m3","v",0]],"reversedByStaffId":"s","extra":{"a":[1]}})",
       R"({"lines":[{"movementId":"m2","qtyMilli":5000,"reversedMovementId":"m1","stockUnitId":"u"},)"
       R"({"movementId":"m4","qtyMilli":0,"reversedMovementId":"m3","stockUnitId":"v"}],"receiveId":"r",)"
       R"("reversedByStaffId":"s"})"},
      {read<InventoryReceiveReversedPayload>, R"(["r",[],"DN-7","late","s"])",
       R"({"lines":[],"note":"late","receiveId":"r","reference":"DN-7","reversedByStaffId":"s"})"},
      {read<InventoryReceiveReversedPayload>, R"(["r",[],null,null])",
       "invalid length 4, expected struct InventoryReceiveReversedPayload with 5 elements"},
      {read<InventoryReceiveReversedPayload>, R"({"receiveId":"r","reversedByStaffId":"s"})",
       "missing field `lines`"},
      {read<InventoryReceiveReversedPayload>, R"({"receiveId":"r","lines":null,"reversedByStaffId":"s"})",
       "invalid type: null, expected a sequence"},
      {read<InventoryReceiveReversedPayload>, R"({"receiveId":"r","lines":[]})",
       "missing field `reversedByStaffId`"},
      {read<InventoryReceiveReversedLine>, R"({"reversedMovementId":"m1","stockUnitId":"u"})",
       "missing field `movementId`"},
      {read<InventoryReceiveReversedLine>, R"(["m2","m1","u",2.5])",
       "invalid type: floating point `2.5`, expected i64"},
      {read<InventoryReceiveReversedLine>, R"(["m2","m1","u",2.0])",
       "invalid type: floating point `2.0`, expected i64"},
      {read<InventoryReceiveReversedLine>, R"(["m2","m1","u","5"])",
       R"(invalid type: string "5", expected i64)"},
      {read<InventoryReceiveReversedLine>, R"(["m2","m1","u"])",
       "invalid length 3, expected struct InventoryReceiveReversedLine with 4 elements"},
      {read<InventoryReceiveReversedLine>, R"(["m2","m1","u",1,1])",
       "invalid length 5, expected fewer elements in array"},
  });
}

TEST(DeliveryEvents, AReceiptCarriesItsCostingPolicyAsGivenAndItsLinesOnlyWhatTheyHold) {
  expect_cases({
      {read<InventoryReceivedPayload>, R"({"receiveId":"r","lines":[],"receivedByStaffId":"s"})",
       R"({"lines":[],"receiveId":"r","receivedByStaffId":"s"})"},
      {read<InventoryReceivedPayload>,
       R"({"receiveId":"r","lines":[],"receivedByStaffId":"s","costingPolicy":"fifo","note":{"a":{"b":[]}}})",
       R"({"costingPolicy":"fifo","lines":[],"receiveId":"r","receivedByStaffId":"s"})"},
      {read<InventoryReceivedPayload>,
       R"({"receiveId":"r","lines":[],"receivedByStaffId":"s","costingPolicy":1})",
       "invalid type: integer `1`, expected a string"},
      {read<InventoryReceivedPayload>, R"({"receiveId":"r","lines":[]})",
       "missing field `receivedByStaffId`"},
      {read<InventoryReceivedPayload>, R"({"receivedByStaffId":"s"})", "missing field `receiveId`"},
      {read<InventoryReceivedPayload>, R"(["r",[],null,"s"])",
       R"({"lines":[],"receiveId":"r","receivedByStaffId":"s"})"},
      {read<InventoryReceivedPayload>, R"(["r",[],"DN-7","s","average"])",
       R"({"costingPolicy":"average","lines":[],"receiveId":"r","receivedByStaffId":"s","reference":"DN-7"})"},
      {read<InventoryReceivedPayload>, R"(["r",[]])",
       "invalid length 3, expected struct InventoryReceivedPayload with 5 elements"},
      {read<InventoryReceivedPayload>, R"(["r",[],null,"s",null,null])",
       "invalid length 6, expected fewer elements in array"},
      {read<InventoryReceivedPayload>, R"("r")",
       R"(invalid type: string "r", expected struct InventoryReceivedPayload)"},
  });
  expect_cases({
      {read<InventoryReceivedLine>,
       R"({"movementId":"m","stockUnitId":"u","qtyMilli":5000,"previousMilli":3})",
       R"({"movementId":"m","qtyMilli":5000,"stockUnitId":"u"})"},
      {read<InventoryReceivedLine>, R"(["m","u",null,null,null,null,5000])",
       R"({"movementId":"m","qtyMilli":5000,"stockUnitId":"u"})"},
      {read<InventoryReceivedLine>,
       R"(["m","item:main:flour","main","flour","Flour","kg",5000,120,"L4","2027-01-31",["a"],1000,120])",
       R"({"brand":"main","catalogItemId":"flour","expiresAt":"2027-01-31","lot":"L4","movementId":"m",)"
       R"("name":"Flour","packCostMinor":120,"packMilli":1000,"qtyMilli":5000,"serials":["a"],)"
       R"("stockUnitId":"item:main:flour","unit":"kg","unitCostMinor":120})"},
      {read<InventoryReceivedLine>, R"(["m","u",null,null,null,null])",
       "invalid length 6, expected struct InventoryReceivedLine with 13 elements"},
      {read<InventoryReceivedLine>, R"(["m","u",null,null,null,null,1,null,null,null,[],null,null,null])",
       "invalid length 14, expected fewer elements in array"},
      // The projection turns an early line's whole `qty` into thousandths before it reads it.
      {read<InventoryReceivedLine>, R"({"movementId":"m","stockUnitId":"u","qty":3})",
       "missing field `qtyMilli`"},
      {read<InventoryReceivedLine>, R"({"movementId":"m","stockUnitId":"u","qtyMilli":1,"serials":null})",
       "invalid type: null, expected a sequence"},
      {read<InventoryReceivedLine>, R"({"movementId":"m","qtyMilli":1})", "missing field `stockUnitId`"},
  });
}

TEST(DeliveryEvents, ThePurchaseReceiptsDeliveryIsWrittenInDeclaredOrderWithOnlyWhatItHolds) {
  const PurchaseReceiveLine line{
      .purchase_line_id = "l",
      .delivery = {.unit = {.stock_unit_id = "u"},
                   .qty_milli = 2000,
                   .goods = {.lot = "L4", .pack_milli = 1000, .pack_cost_minor = 300}}};
  EXPECT_EQ(
      json::to_text(line),
      R"({"purchaseLineId":"l","delivery":{"stockUnitId":"u","qtyMilli":2000,"lot":"L4","packMilli":1000,)"
      R"("packCostMinor":300}})");
}

}  // namespace
}  // namespace tessaron
