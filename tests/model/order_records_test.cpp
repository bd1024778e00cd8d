/*
 * Runs lists of input and expected outcome through the readers of order, line and ticket payloads.
 * An accepted input is shown as the record written back with its keys in alphabetical order, a
 * refused one as the error message. Many command payloads refuse a key they do not know, while the
 * event payloads given an extra key skip it. Both kinds are read from objects and from arrays,
 * where the place of an element decides its field.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/discount.h"
#include "model/kitchen.h"
#include "model/line.h"
#include "model/order.h"
#include "model/scanned_items.h"
#include "support/support.h"

/// The payloads of orders, lines and kitchen tickets: what each reads, refuses, and writes into the log.
namespace tessaron {
namespace {

// A pointer to the reader for one record type. The pointers for different records have the same
// type, so a loop can run several of them over one input.
template <class T>
constexpr auto* read = &test::read_value<T>;
using test::expect_reads;

// Listed in field order, which is also the order of the elements in the array form. The two cases
// with an unknown key share this text.
constexpr std::string_view open_keys =
    "one of `orderType`, `channel`, `brand`, `tableId`, `tabName`, `guestCount`, `note`, `reservationId`";

TEST(OrderCommands, OpeningNeedsKindChannelAndBrandAndRefusesAnythingElse) {
  // The two enumerations spell the same thing differently: `take_away` is an order type and
  // `takeaway` a channel, and each refuses the other's spelling. An enumeration value may also
  // come as an object with one null member, so `{"delivery":null}` reads as `delivery`. A guest
  // count of -3 passes, since the reader checks types and not ranges, but 2.0 is refused as a
  // fraction. For a long array the error gives its real length, here 9; for a short one, the first
  // required place left empty.
  expect_reads<OrderOpenPayload>({
      {R"({"orderType":"dine_in","channel":"dine_in","brand":"main"})",
       R"({"brand":"main","channel":"dine_in","orderType":"dine_in"})"},
      {R"(["delivery","other","b"])", R"({"brand":"b","channel":"other","orderType":"delivery"})"},
      {R"({"orderType":{"delivery":null},"channel":"bar","brand":"b","guestCount":null,"tableId":"t"})",
       R"({"brand":"b","channel":"bar","orderType":"delivery","tableId":"t"})"},
      {R"({"orderType":"dine_in","channel":"bar","brand":"b","guestCount":-3})",
       R"({"brand":"b","channel":"bar","guestCount":-3,"orderType":"dine_in"})"},
      {R"({"orderType":"dine_in","channel":"dine_in","tableId":"1"})", "missing field `brand`"},
      {R"({"tableId":"1"})", "missing field `orderType`"},
      {R"({"orderType":"takeaway","channel":"takeaway","brand":"b"})",
       "unknown variant `takeaway`, expected one of `dine_in`, `take_away`, `delivery`"},
      {R"({"orderType":"take_away","channel":"take_away","brand":"b"})",
       "unknown variant `take_away`, expected one of `dine_in`, `takeaway`, `delivery`, `bar`, `other`"},
      {R"({"orderType":"dine_in","channel":"bar","brand":"b","guestCount":2.0})",
       "invalid type: floating point `2.0`, expected i64"},
      // Keys are read in byte order, so `brand` is found wrong before `tableId`, and before anything is
      // missing.
      {R"({"tableId":5,"brand":7})", "invalid type: integer `7`, expected a string"},
      {R"({"orderType":"dine_in","channel":"bar","brand":"b","extra":1})",
       fmt::format("unknown field `extra`, expected {}", open_keys)},
      {R"({"OrderType":"dine_in"})", fmt::format("unknown field `OrderType`, expected {}", open_keys)},
      {R"(["dine_in","bar"])", "invalid length 2, expected struct OrderOpenPayload with 8 elements"},
      {R"(["dine_in","bar","b",null,null,null,null,null,null])",
       "invalid length 9, expected fewer elements in array"},
      {"null", "invalid type: null, expected struct OrderOpenPayload"},
  });
}

TEST(OrderCommands, UpdateSendTransferAndCloseReadOnlyTheirOwnKeys) {
  // Only `orderId` is required. A null note is dropped and so reads the same as one never sent,
  // while a guest count of 0 is a value and stays.
  expect_reads<OrderUpdatePayload>({
      {R"({"orderId":"o","note":null})", R"({"orderId":"o"})"},
      {R"(["o"])", R"({"orderId":"o"})"},
      {R"({"orderId":"o","guestCount":0,"brand":"b"})", R"({"brand":"b","guestCount":0,"orderId":"o"})"},
      {R"({"orderId":"o","status":"x"})",
       "unknown field `status`, expected one of `orderId`, `tableId`, `tabName`, `guestCount`, `note`, "
       "`brand`"},
      {"[]", "invalid length 0, expected struct OrderUpdatePayload with 6 elements"},
  });
  // An empty list of courses and no list are kept apart: `[]` is written back, null and a missing
  // key both disappear. One element of the wrong type refuses the whole payload.
  expect_reads<OrderSendPayload>({
      {R"({"orderId":"o","courses":[]})", R"({"courses":[],"orderId":"o"})"},
      {R"({"orderId":"o","courses":null})", R"({"orderId":"o"})"},
      {R"(["o"])", R"({"orderId":"o"})"},
      {R"({"orderId":"o","courses":[1,"2"]})", R"(invalid type: string "2", expected i64)"},
      {R"({"orderId":"o","courses":2})", "invalid type: integer `2`, expected a sequence"},
      {R"({"orderId":"o","all":true})", "unknown field `all`, expected `orderId` or `courses`"},
  });
  // An empty list of orders is accepted here, but the list itself must be present and not null. In
  // `["o","s"]` the string falls on the place of the list and is refused as the wrong type;
  // `reason` at the end is optional.
  expect_reads<OrderTransferPayload>({
      {R"({"orderIds":[],"toStaffId":"s"})", R"({"orderIds":[],"toStaffId":"s"})"},
      {R"(["o","s"])", "invalid type: string \"o\", expected a sequence"},
      {R"([["o"],"s",null])", R"({"orderIds":["o"],"toStaffId":"s"})"},
      {R"({"orderIds":null,"toStaffId":"s"})", "invalid type: null, expected a sequence"},
      {R"({"orderIds":[1],"toStaffId":"s"})", "invalid type: integer `1`, expected a string"},
      {R"({"toStaffId":"s"})", "missing field `orderIds`"},
      {R"({"orderIds":[],"toStaffId":"s","x":1})",
       "unknown field `x`, expected one of `orderIds`, `toStaffId`, `reason`"},
  });
  // With a single field the message says `1 element`, and an unknown key is reported with just the
  // one expected name.
  expect_reads<OrderClosePayload>({
      {R"(["o"])", R"({"orderId":"o"})"},
      {"[]", "invalid length 0, expected struct OrderClosePayload with 1 element"},
      {R"(["o","p"])", "invalid length 2, expected fewer elements in array"},
      {R"({"orderId":"o","total":1})", "unknown field `total`, expected `orderId`"},
      {"{}", "missing field `orderId`"},
  });
}

TEST(OrderCommands, TheAgeCheckSkipsWhatItDoesNotKnowAndItsEventKeepsAllThree) {
  // Unlike the commands above, this one skips the unknown `scanned`. The age must be a JSON
  // integer: the string "18" and null are both refused. Where age and method are both missing, the
  // age is named because it is the earlier field.
  expect_reads<OrderVerifyAgePayload>({
      {R"({"orderId":"o","minimumAge":18,"method":"id_document","scanned":true})",
       R"({"method":"id_document","minimumAge":18,"orderId":"o"})"},
      {R"({"orderId":"o"})", "missing field `minimumAge`"},
      {R"({"orderId":"o","minimumAge":"18","method":"m"})", R"(invalid type: string "18", expected i64)"},
      {R"({"orderId":"o","minimumAge":null,"method":"m"})", "invalid type: null, expected i64"},
      {R"(["o",18])", "invalid length 2, expected struct OrderVerifyAgePayload with 3 elements"},
  });
  // The method is free text to this reader, so even `m` passes, and extra keys are skipped.
  expect_reads<OrderAgeVerifiedPayload>({
      {R"([18,"known_guest","s"])", R"({"method":"known_guest","minimumAge":18,"verifiedByStaffId":"s"})"},
      {R"({"minimumAge":18,"method":"m","verifiedByStaffId":"s","x":[]})",
       R"({"method":"m","minimumAge":18,"verifiedByStaffId":"s"})"},
      {"{}", "missing field `minimumAge`"},
  });
}

TEST(Approvals, AreTwoStringsAndFailTheRecordThatCarriesThem) {
  // The approval may be an object or an array of staff id and proof, and is written as an object
  // either way. Null means none, and in `["o","r",null,true]` it also holds the place so that
  // `true` lands on `made`. An unset `made` is left out but false is written, so the two stay
  // distinct. An empty reason is accepted. A fault inside the approval refuses the whole payload,
  // and its message does not mention the approval.
  expect_reads<OrderVoidPayload>({
      {R"({"orderId":"o","reason":"r","approval":null})", R"({"orderId":"o","reason":"r"})"},
      {R"(["o","r"])", R"({"orderId":"o","reason":"r"})"},
      {R"(["o","r",null,true])", R"({"made":true,"orderId":"o","reason":"r"})"},
      {R"(["o",""])", R"({"orderId":"o","reason":""})"},
      {R"(["o","r",["s","p"]])", R"({"approval":{"pinProof":"p","staffId":"s"},"orderId":"o","reason":"r"})"},
      {R"(["o"])", "invalid length 1, expected struct OrderVoidPayload with 4 elements"},
      {R"({"orderId":"o","reason":"r","approval":{}})", "missing field `staffId`"},
      {R"({"orderId":"o","reason":"r","approval":{"staffId":"s"}})", "missing field `pinProof`"},
      {R"({"orderId":"o","reason":"r","approval":"s"})",
       R"(invalid type: string "s", expected struct Approval)"},
      {R"({"orderId":"o","reason":"r","approval":7})", "invalid type: integer `7`, expected struct Approval"},
      {R"({"orderId":"o","reason":"r","approval":["s","p","q"]})",
       "invalid length 3, expected fewer elements in array"},
      {R"({"orderId":"o","reason":"r","approval":{"staffId":"s","pinProof":"p","at":1}})",
       "unknown field `at`, expected `staffId` or `pinProof`"},
      {R"({"orderId":"o","reason":"r","made":"yes"})", R"(invalid type: string "yes", expected a boolean)"},
      {R"({"orderId":"o","reason":"r","made":false})", R"({"made":false,"orderId":"o","reason":"r"})"},
      {R"({"orderId":"o","reason":"r","note":""})",
       "unknown field `note`, expected one of `orderId`, `reason`, `approval`, `made`"},
  });
  // Writing off and reopening take the same three keys and so give the same messages. Neither
  // knows `made`, which the void above accepts.
  for (const auto outcome : {read<OrderWriteOffPayload>, read<OrderReopenPayload>}) {
    EXPECT_EQ(outcome(R"({"orderId":"o","reason":"r","note":"n"})"),
              "unknown field `note`, expected one of `orderId`, `reason`, `approval`");
    EXPECT_EQ(outcome(R"(["o","r"])"), R"({"orderId":"o","reason":"r"})");
  }
  // These messages contain the name of the record, so they cannot share the loop.
  EXPECT_EQ(read<OrderWriteOffPayload>(R"(["o"])"),
            "invalid length 1, expected struct OrderWriteOffPayload with 3 elements");
  EXPECT_EQ(read<OrderReopenPayload>("1"), "invalid type: integer `1`, expected struct OrderReopenPayload");
  // Order, charge and reason are required; the approval in the fourth place is not. The charge's
  // label is refused here, whereas the event below carries it.
  expect_reads<OrderRemoveChargePayload>({
      {R"(["o","c","r"])", R"({"chargeId":"c","orderId":"o","reason":"r"})"},
      {R"({"orderId":"o"})", "missing field `chargeId`"},
      {R"(["o","c"])", "invalid length 2, expected struct OrderRemoveChargePayload with 4 elements"},
      {R"({"orderId":"o","chargeId":"c","reason":"r","label":"l"})",
       "unknown field `label`, expected one of `orderId`, `chargeId`, `reason`, `approval`"},
  });
  // The event skips the unknown `basis` and keeps a negative amount as given. In the array form
  // the sixth element is the approver, who is left out when absent. In the last case the fraction
  // is reported although two required keys are missing as well, since values are read before gaps
  // are noticed.
  expect_reads<OrderChargeRemovedPayload>({
      {R"({"chargeId":"c","label":"l","amountMinor":-5,"reason":"","removedByStaffId":"s","basis":"x"})",
       R"({"amountMinor":-5,"chargeId":"c","label":"l","reason":"","removedByStaffId":"s"})"},
      {R"(["c","l",5,"r","s","m"])",
       R"({"amountMinor":5,"approvedByStaffId":"m","chargeId":"c","label":"l","reason":"r","removedByStaffId":"s"})"},
      {R"(["c","l",5,"r"])", "invalid length 4, expected struct OrderChargeRemovedPayload with 6 elements"},
      {R"({"chargeId":"c","label":"l","amountMinor":2.5})",
       "invalid type: floating point `2.5`, expected i64"},
  });
}

// The twelve keys in field order. The places in the array cases below follow it: `unitPriceMinor`
// is place 5 and `modifiers` place 7, counting from zero.
constexpr std::string_view add_keys =
    "one of `orderId`, `catalogItemId`, `brand`, `qty`, `qtyMilli`, `unitPriceMinor`, `labelPriceMinor`, "
    "`modifiers`, `course`, `seat`, `note`, `toGo`";

TEST(LineCommands, AnAddReadsWhatTheTillSentAndLeavesTheRulesToTheLineEntry) {
  // Only shape and type are checked: a price of -1 and a `qty` of 3 beside a `qtyMilli` of 1250
  // both pass. `qty` stays required even when `qtyMilli` is given, and missing modifiers become an
  // empty list. Arrays of four and of five elements both report length 5, because the optional
  // `qtyMilli` at place 4 is passed over and the price at place 5 is what is missing. One above
  // the largest 64-bit integer is refused, whereas the smallest is read, which shows in the error
  // moving on to the missing `orderId`.
  expect_reads<ItemAddPayload>({
      {R"({"orderId":"o","catalogItemId":"i","brand":"b","qty":1,"unitPriceMinor":450,
           "modifiers":[{"groupId":"g","modifierId":"m","name":"Oat","priceDeltaMinor":50}]})",
       R"({"brand":"b","catalogItemId":"i","modifiers":[{"groupId":"g","modifierId":"m","name":"Oat",)"
       R"("priceDeltaMinor":50}],"orderId":"o","qty":1,"unitPriceMinor":450})"},
      {R"({"orderId":"o","catalogItemId":"i","brand":"b","qty":3,"qtyMilli":1250,"unitPriceMinor":-1})",
       R"({"brand":"b","catalogItemId":"i","modifiers":[],"orderId":"o","qty":3,"qtyMilli":1250,)"
       R"("unitPriceMinor":-1})"},
      {R"(["o","i","b",1,null,450])",
       R"({"brand":"b","catalogItemId":"i","modifiers":[],"orderId":"o","qty":1,"unitPriceMinor":450})"},
      {R"(["o","i","b",1,null,450,null,[["g","m","n",50]],2,1,"n",true])",
       R"({"brand":"b","catalogItemId":"i","course":2,"modifiers":[{"groupId":"g","modifierId":"m",)"
       R"("name":"n","priceDeltaMinor":50}],"note":"n","orderId":"o","qty":1,"seat":1,"toGo":true,)"
       R"("unitPriceMinor":450})"},
      {R"({"orderId":"o","catalogItemId":"i","brand":"b","qtyMilli":1250,"unitPriceMinor":1})",
       "missing field `qty`"},
      {R"({"orderId":"o","catalogItemId":"i","brand":"b","qty":1,"unitPriceMinor":1,"modifiers":null})",
       "invalid type: null, expected a sequence"},
      {R"({"qty":1.0})", "invalid type: floating point `1.0`, expected i64"},
      {R"({"qty":"1"})", R"(invalid type: string "1", expected i64)"},
      {R"({"qty":9223372036854775808})", "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"qty":-9223372036854775808})", "missing field `orderId`"},
      {R"({"toGo":"yes"})", R"(invalid type: string "yes", expected a boolean)"},
      {R"({"catalogItemId":"i","price":1})", fmt::format("unknown field `price`, expected {}", add_keys)},
      {R"(["o","i","b",1])", "invalid length 5, expected struct ItemAddPayload with 12 elements"},
      {R"(["o","i","b",1,null])", "invalid length 5, expected struct ItemAddPayload with 12 elements"},
      {R"(["o","i","b"])", "invalid length 3, expected struct ItemAddPayload with 12 elements"},
      {R"(["o","i","b",1,null,1,null,[],null,null,null,null,null])",
       "invalid length 13, expected fewer elements in array"},
  });
}

TEST(LineCommands, ModifiersAreStrictAndTheirKindIsTheHandlersAffair) {
  // Puts one modifier into an otherwise valid add, as the only element of the list in the eighth
  // place, so an error can only come from the modifier.
  const auto in_add = [](std::string_view modifier) {
    return read<ItemAddPayload>(fmt::format(R"(["o","i","b",1,null,1,null,[{}]])", modifier));
  };
  // `kind` is plain text to the reader, so a word such as `extra` passes. In the next case a null
  // kind is dropped.
  EXPECT_EQ(in_add(R"(["g","m","n",50,"extra"])"),
            R"({"brand":"b","catalogItemId":"i","modifiers":[{"groupId":"g","kind":"extra","modifierId":"m",)"
            R"("name":"n","priceDeltaMinor":50}],"orderId":"o","qty":1,"unitPriceMinor":1})");
  EXPECT_EQ(in_add(R"({"groupId":"g","modifierId":"m","name":"n","priceDeltaMinor":5,"kind":null})"),
            R"({"brand":"b","catalogItemId":"i","modifiers":[{"groupId":"g","modifierId":"m","name":"n",)"
            R"("priceDeltaMinor":5}],"orderId":"o","qty":1,"unitPriceMinor":1})");
  EXPECT_EQ(in_add(R"("oat")"), R"(invalid type: string "oat", expected struct ItemModifier)");
  EXPECT_EQ(in_add(R"({"groupId":"g","modifierId":"m","name":"n"})"), "missing field `priceDeltaMinor`");
  EXPECT_EQ(in_add(R"(["g","m"])"), "invalid length 2, expected struct ItemModifier with 5 elements");
  // A sixth element is refused although the first five are valid, just as an unknown key is below.
  EXPECT_EQ(in_add(R"(["g","m","n",1,"add",0])"), "invalid length 6, expected fewer elements in array");
  EXPECT_EQ(
      in_add(R"({"groupId":"g","modifierId":"m","name":"n","priceDeltaMinor":5,"foo":1})"),
      "unknown field `foo`, expected one of `groupId`, `modifierId`, `name`, `priceDeltaMinor`, `kind`");
}

TEST(LineCommands, EachChangeOfALineHasItsOwnShape) {
  // The third place is `qtyMilli`, so a fourth element is one too many. A payload with just the
  // line and `qty` is complete.
  expect_reads<ItemSetQtyPayload>({
      {R"(["l",2])", R"({"orderItemId":"l","qty":2})"},
      {R"(["l"])", "invalid length 1, expected struct ItemSetQtyPayload with 3 elements"},
      {R"(["l",1,1500,0])", "invalid length 4, expected fewer elements in array"},
      {R"({"orderItemId":"l","qty":1,"measure":"kg"})",
       "unknown field `measure`, expected one of `orderItemId`, `qty`, `qtyMilli`"},
  });
  // Modifiers left out become an empty list here, and it is written. That differs from the split
  // further down, where a missing list stays missing. An empty note is kept, a null `toGo` is
  // dropped, and an object does not pass for a list.
  expect_reads<ItemSetModifiersPayload>({
      {R"(["l"])", R"({"modifiers":[],"orderItemId":"l"})"},
      {R"({"orderItemId":"l","modifiers":[],"note":"","toGo":null})",
       R"({"modifiers":[],"note":"","orderItemId":"l"})"},
      {R"({"orderItemId":"l","modifiers":{}})", "invalid type: map, expected a sequence"},
      {"[]", "invalid length 0, expected struct ItemSetModifiersPayload with 4 elements"},
      {R"({"orderItemId":"l","qty":1})",
       "unknown field `qty`, expected one of `orderItemId`, `modifiers`, `note`, `toGo`"},
  });
  // A missing note, by key or by position, becomes the empty string and is written as such; null
  // is refused. A new key would have to be added to the record before it could be sent, as the
  // refused `seat` shows.
  expect_reads<ItemNotePayload>({
      {R"({"orderItemId":"l","note":""})", R"({"note":"","orderItemId":"l"})"},
      {R"({"orderItemId":"l"})", R"({"note":"","orderItemId":"l"})"},
      {R"({"orderItemId":"l","note":null})", "invalid type: null, expected a string"},
      {R"(["l"])", R"({"note":"","orderItemId":"l"})"},
      {R"(["l","n",1])", "invalid length 3, expected fewer elements in array"},
      {R"({"orderItemId":"l","note":"n","seat":1})",
       "unknown field `seat`, expected `orderItemId` or `note`"},
  });
  // Left out, the new line keeps the old one's modifiers; an empty list gives it none.
  expect_reads<ItemSplitPayload>({
      {R"({"orderItemId":"l","qty":1})", R"({"orderItemId":"l","qty":1})"},
      {R"({"orderItemId":"l","qty":1,"modifiers":null})", R"({"orderItemId":"l","qty":1})"},
      {R"(["l",1,null,[]])", R"({"modifiers":[],"orderItemId":"l","qty":1})"},
      {R"({"orderItemId":"l","qty":1,"modifiers":"none"})",
       R"(invalid type: string "none", expected a sequence)"},
      {R"(["l"])", "invalid length 1, expected struct ItemSplitPayload with 4 elements"},
      {R"({"orderItemId":"l","qty":1,"toGo":true})",
       "unknown field `toGo`, expected one of `orderItemId`, `qty`, `note`, `modifiers`"},
  });
  // Removing takes nothing but the line: a reason is refused here, while the void that follows
  // requires one.
  expect_reads<ItemRemovePayload>({
      {R"(["l"])", R"({"orderItemId":"l"})"},
      {"[]", "invalid length 0, expected struct ItemRemovePayload with 1 element"},
      {R"(["l","m"])", "invalid length 2, expected fewer elements in array"},
      {R"({"orderItemId":"l","reason":"r"})", "unknown field `reason`, expected `orderItemId`"},
  });
  // A null `made` counts as not given and is dropped. The recorded event for a voided line is
  // stricter and refuses a null there.
  expect_reads<ItemVoidPayload>({
      {R"({"orderItemId":"l","reason":"r","made":null})", R"({"orderItemId":"l","reason":"r"})"},
      {R"({"orderItemId":"l","reason":"r","made":"yes"})",
       R"(invalid type: string "yes", expected a boolean)"},
      {R"({"orderItemId":"l","reason":"r","approval":{}})", "missing field `staffId`"},
      {R"(["l"])", "invalid length 1, expected struct ItemVoidPayload with 4 elements"},
      {R"({"orderItemId":"l","reason":"r","qty":1})",
       "unknown field `qty`, expected one of `orderItemId`, `reason`, `approval`, `made`"},
  });
  // The same shape as the void but without `made`, so its array form has three places instead of
  // four. An amount cannot be sent with it.
  expect_reads<ItemCompPayload>({
      {R"({"orderItemId":"l","reason":"r","approval":null})", R"({"orderItemId":"l","reason":"r"})"},
      {R"({"orderItemId":"l","reason":"r","amountMinor":1})",
       "unknown field `amountMinor`, expected one of `orderItemId`, `reason`, `approval`"},
      {R"(["l"])", "invalid length 1, expected struct ItemCompPayload with 3 elements"},
  });
}

TEST(LineCommands, ADiscountNamesItsLineOrNone) {
  // A null line is dropped, which leaves a discount that names only the order. The value is not
  // held to a range: 25000 passes for `percent`, and 0 for `amount`. `["o"]` reports length 2
  // because the line at place 1 is optional and the kind at place 2 is the first thing missing;
  // four elements stop just short of the reason.
  expect_reads<DiscountApplyPayload>({
      {R"({"orderId":"o","orderItemId":null,"kind":{"amount":null},"value":0,"reason":"r"})",
       R"({"kind":"amount","orderId":"o","reason":"r","value":0})"},
      {R"(["o",null,"percent",25000,"r"])", R"({"kind":"percent","orderId":"o","reason":"r","value":25000})"},
      {R"({"kind":"fixed"})", "unknown variant `fixed`, expected `percent` or `amount`"},
      {R"(["o"])", "invalid length 2, expected struct DiscountApplyPayload with 6 elements"},
      {R"(["o",null,"amount",1])", "invalid length 4, expected struct DiscountApplyPayload with 6 elements"},
      {R"(["o",null,"amount",1,"r",null,0])", "invalid length 7, expected fewer elements in array"},
      {R"({"orderId":"o","amountMinor":1})",
       "unknown field `amountMinor`, expected one of `orderId`, `orderItemId`, `kind`, `value`, `reason`, "
       "`approval`"},
  });
  // The discount's id is the whole payload; neither the order nor a reason goes with it.
  expect_reads<DiscountRemovePayload>({
      {R"(["d"])", R"({"discountId":"d"})"},
      {"[]", "invalid length 0, expected struct DiscountRemovePayload with 1 element"},
      {R"(["d","e"])", "invalid length 2, expected fewer elements in array"},
  });
}

TEST(TicketCommands, RefuseKeysTheyDoNotKnow) {
  // A null list of lines is dropped, but an empty one is kept, so the handler can tell the two
  // apart. `to` accepts four states, as a string or as an object with one null member; any other
  // word is refused with the list of those four.
  expect_reads<TicketBumpPayload>({
      {R"({"ticketId":"t1","to":"ready","orderItemIds":null})", R"({"ticketId":"t1","to":"ready"})"},
      {R"(["t1","ready"])", R"({"ticketId":"t1","to":"ready"})"},
      {R"({"ticketId":"t1","to":{"ready":null},"orderItemIds":[]})",
       R"({"orderItemIds":[],"ticketId":"t1","to":"ready"})"},
      {R"({"ticketId":"t1","to":"ready","note":"x"})",
       "unknown field `note`, expected one of `ticketId`, `to`, `orderItemIds`"},
      {R"({"ticketId":"t1","to":"cooking"})",
       "unknown variant `cooking`, expected one of `new`, `in_progress`, `ready`, `served`"},
  });
  // All three fields are required. In the last case the unknown key is reported although two
  // required ones are missing.
  expect_reads<TicketBumpItemPayload>({
      {R"(["t","l","served"])", R"({"orderItemId":"l","ticketId":"t","to":"served"})"},
      {R"(["t","l"])", "invalid length 2, expected struct TicketBumpItemPayload with 3 elements"},
      {R"({"ticketId":"t","x":1})", "unknown field `x`, expected one of `ticketId`, `orderItemId`, `to`"},
  });
  // The weight is a whole number in `qtyMilli`, so 1.5 must be sent as 1500; a fraction is refused
  // rather than rounded.
  expect_reads<TicketReweighPayload>({
      {R"(["t","l",1500])", R"({"orderItemId":"l","qtyMilli":1500,"ticketId":"t"})"},
      {R"(["t","l",1.5])", "invalid type: floating point `1.5`, expected i64"},
      {R"({"ticketId":"t","qty":1})",
       "unknown field `qty`, expected one of `ticketId`, `orderItemId`, `qtyMilli`"},
  });
  // The optional list of lines sits between ticket and reason, so an array without lines needs a
  // null there. `["t","delay"]` puts the reason on the list's place and fails on its type, and
  // `["t"]` reports place 2, the reason, as missing.
  expect_reads<TicketFlagPayload>({
      {R"(["t",null,"delay"])", R"({"reason":"delay","ticketId":"t"})"},
      {R"(["t","delay"])", R"(invalid type: string "delay", expected a sequence)"},
      {R"(["t"])", "invalid length 2, expected struct TicketFlagPayload with 3 elements"},
      {R"({"ticketId":"t","reason":"r","raisedBy":"s"})",
       "unknown field `raisedBy`, expected one of `ticketId`, `orderItemIds`, `reason`"},
  });
  // The flag's id alone is enough; the ticket is not part of the command, though the event below
  // records it.
  expect_reads<TicketFlagClearPayload>({
      {R"(["f1"])", R"({"flagId":"f1"})"},
      {R"({"flagId":"f1","x":1})", "unknown field `x`, expected `flagId`"},
      {"[]", "invalid length 0, expected struct TicketFlagClearPayload with 1 element"},
  });
  // The line is optional, and the state to return to cannot be sent: `to` is refused. The recorded
  // event does carry it.
  expect_reads<TicketRevertPayload>({
      {R"(["t"])", R"({"ticketId":"t"})"},
      {R"({"ticketId":"t","to":"new"})", "unknown field `to`, expected `ticketId` or `orderItemId`"},
  });
}

TEST(TicketEvents, SkipKeysTheyDoNotKnowAndLeaveOutWhatIsAbsent) {
  // The unknown `note`, refused in the command, is skipped here. The staff member is required and
  // stands before the optional lines in the array form.
  expect_reads<TicketBumpedPayload>({
      {R"({"ticketId":"t1","to":"ready","bumpedByStaffId":"s1","note":"x"})",
       R"({"bumpedByStaffId":"s1","ticketId":"t1","to":"ready"})"},
      {R"(["t","in_progress","kds",["l"]])",
       R"({"bumpedByStaffId":"kds","orderItemIds":["l"],"ticketId":"t","to":"in_progress"})"},
      {R"(["t","ready"])", "invalid length 2, expected struct TicketBumpedPayload with 4 elements"},
  });
  // A bump of one line needs all four fields, the staff member included, where the command had
  // three.
  expect_reads<TicketItemBumpedPayload>({
      {R"(["t","l","ready","s"])",
       R"({"bumpedByStaffId":"s","orderItemId":"l","ticketId":"t","to":"ready"})"},
      {R"(["t","l","ready"])", "invalid length 3, expected struct TicketItemBumpedPayload with 4 elements"},
  });
  // The two lists follow different rules: null is accepted for `orderItemIds` and drops it, but
  // refused for `supersedes`, which may only be left out. That `["f","t",null,"r"]` fails only on
  // the missing staff member at place 4 shows the first null was taken.
  expect_reads<TicketFlaggedPayload>({
      {R"({"flagId":"f","ticketId":"t","reason":"r","flaggedByStaffId":"s"})",
       R"({"flagId":"f","flaggedByStaffId":"s","reason":"r","ticketId":"t"})"},
      {R"(["f","t",["l"],"r","s",["e"]])",
       R"({"flagId":"f","flaggedByStaffId":"s","orderItemIds":["l"],"reason":"r","supersedes":["e"],"ticketId":"t"})"},
      {R"({"flagId":"f","ticketId":"t","reason":"r","flaggedByStaffId":"s","supersedes":null})",
       "invalid type: null, expected a sequence"},
      {R"(["f","t","r","s"])", R"(invalid type: string "r", expected a sequence)"},
      {R"(["f","t",null,"r"])", "invalid length 4, expected struct TicketFlaggedPayload with 6 elements"},
  });
  // All three fields are required; the ticket is written beside the flag it belonged to.
  expect_reads<TicketFlagClearedPayload>({
      {R"(["f","t","s"])", R"({"clearedByStaffId":"s","flagId":"f","ticketId":"t"})"},
      {R"({"flagId":"f","ticketId":"t"})", "missing field `clearedByStaffId`"},
  });
  // `["t"]` reports length 2: the line at place 1 may be absent, but the state at place 2 may not.
  expect_reads<TicketRevertedPayload>({
      {R"(["t",null,"ready","s"])", R"({"revertedByStaffId":"s","ticketId":"t","to":"ready"})"},
      {R"(["t"])", "invalid length 2, expected struct TicketRevertedPayload with 4 elements"},
  });
}

TEST(ExternalItems, ATicketNeedsItsSourceBrandAndLinesButAcceptsAnyValues) {
  // Unknown keys are skipped both on the payload (`scannedAt`) and on an item (`colour`). A
  // quantity of 0 and a price of -5 pass, because values are not judged here. `nameI18n` has to be
  // a string, so an object with translations is refused. The optional fourth place lies before the
  // brand: three elements therefore report length 4, and five report length 5, the place of the
  // items. For an item, `["k","n"]` reports 3, the quantity, since the translated name at place 2
  // is optional.
  expect_reads<OrderAddExternalItemsPayload>({
      {R"({"orderId":"o","src":"s","source":"gs1","brand":"b","items":[],"scannedAt":1})",
       R"({"brand":"b","items":[],"orderId":"o","source":"gs1","src":"s"})"},
      {R"({"orderId":"o","source":"gs1","brand":"b","items":[]})", "missing field `src`"},
      {R"(["o","s","external_qr",null,"b",[["k","Tea",null,0,-5]]])",
       R"({"brand":"b","items":[{"name":"Tea","qty":0,"sku":"k","unitPriceMinor":-5}],"orderId":"o",)"
       R"("source":"external_qr","src":"s"})"},
      {R"(["o","s","gs1"])",
       "invalid length 4, expected struct OrderAddExternalItemsPayload with 6 elements"},
      {R"(["o","s","gs1","r","b"])",
       "invalid length 5, expected struct OrderAddExternalItemsPayload with 6 elements"},
      {R"({"orderId":"o","src":"s","source":"gs1","brand":"b","items":null})",
       "invalid type: null, expected a sequence"},
      {R"({"orderId":"o","src":"s","source":"gs1","brand":"b","items":[3]})",
       "invalid type: integer `3`, expected struct ExternalItemInput"},
      {R"({"orderId":"o","src":"s","source":"gs1","brand":"b","items":[{"sku":"k","name":"n","qty":1}]})",
       "missing field `unitPriceMinor`"},
      {R"({"orderId":"o","src":"s","source":"gs1","brand":"b","items":[["k","n"]]})",
       "invalid length 3, expected struct ExternalItemInput with 9 elements"},
      {R"({"orderId":"o","src":"s","source":"gs1","brand":"b","items":[{"sku":"k","name":"n","qty":1.5}]})",
       "invalid type: floating point `1.5`, expected i64"},
      {R"({"orderId":"o","src":"s","source":"gs1","brand":"b",
           "items":[{"sku":"k","name":"n","nameI18n":{"en":"n"},"qty":1,"unitPriceMinor":1}]})",
       "invalid type: map, expected a string"},
      {R"({"orderId":"o","src":"s","source":"gs1","brand":"b",
           "items":[{"sku":"k","name":"n","qty":1,"unitPriceMinor":1,"prepArea":"bar","colour":"red"}]})",
       R"({"brand":"b","items":[{"name":"n","prepArea":"bar","qty":1,"sku":"k","unitPriceMinor":1}],)"
       R"("orderId":"o","source":"gs1","src":"s"})"},
  });
}

// The fewest keys an opening can have. The constant after it is the same record as written back,
// with the keys in alphabetical order.
constexpr std::string_view opened_by_three =
    R"({"orderType":"dine_in","channel":"dine_in","openedByStaffId":"s"})";
constexpr std::string_view opened_by_three_written =
    R"({"channel":"dine_in","openedByStaffId":"s","orderType":"dine_in"})";

TEST(OrderEvents, AnOpeningKeepsWhatItWasGivenAndItsCharges) {
  // Leaves out `kind` and `appliesToFixedCharges` on purpose, so the output further down must show
  // them filled in with `charge` and false.
  const std::string charge =
      R"({"chargeId":"c","label":"l","basis":"percent","removalRequiresApproval":true})";
  // An empty list of charges is not written, so it gives the same text as no list; null is
  // refused. Between the channel and the staff member lie fifteen optional places, so
  // `["dine_in","bar","b"]` reports 17, the place of `openedByStaffId`, and not 3. With one
  // element it is the required channel at place 1 that is missing. A faulty charge refuses the
  // whole opening.
  expect_reads<OrderOpenedPayload>({
      {opened_by_three, opened_by_three_written},
      {R"({"orderType":"dine_in","channel":"dine_in","openedByStaffId":"s","charges":[],"orderId":"x"})",
       opened_by_three_written},
      {R"({"channel":"bar"})", "missing field `orderType`"},
      {R"({"orderType":"dine_in","channel":"bar","openedByStaffId":"s","guestCount":-1})",
       R"({"channel":"bar","guestCount":-1,"openedByStaffId":"s","orderType":"dine_in"})"},
      {R"({"orderType":"dine_in","channel":"bar","openedByStaffId":"s","charges":null})",
       "invalid type: null, expected a sequence"},
      {R"(["dine_in","bar",null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,"s"])",
       R"({"channel":"bar","openedByStaffId":"s","orderType":"dine_in"})"},
      {R"(["dine_in","bar","b"])", "invalid length 17, expected struct OrderOpenedPayload with 19 elements"},
      {R"(["dine_in"])", "invalid length 1, expected struct OrderOpenedPayload with 19 elements"},
      {R"(["dine_in","bar",null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,"s",[],0])",
       "invalid length 20, expected fewer elements in array"},
      {R"({"orderType":"dine_in","channel":"bar","openedByStaffId":"s","charges":[7]})",
       "invalid type: integer `7`, expected struct StampedCharge"},
      {R"({"orderType":"dine_in","channel":"bar","openedByStaffId":"s","charges":[{"chargeId":"c"}]})",
       "missing field `label`"},
  });
  // In the format string doubled braces stand for single ones, and the lone `{}` takes the charge
  // built above. The list mixes an object and an array; both are written as objects and in their
  // original order.
  EXPECT_EQ(
      read<OrderOpenedPayload>(fmt::format(
          R"({{"orderType":"take_away","channel":"takeaway","openedByStaffId":"s","currencyDigits":2,
               "charges":[{},["d","Off","discount","fixed_per_guest",null,100,false,false]]}})",
          charge)),
      R"({"channel":"takeaway","charges":[{"appliesToFixedCharges":false,"basis":"percent","chargeId":"c",)"
      R"("kind":"charge","label":"l","removalRequiresApproval":true},{"amountMinor":100,)"
      R"("appliesToFixedCharges":false,"basis":"fixed_per_guest","chargeId":"d","kind":"discount",)"
      R"("label":"Off","removalRequiresApproval":false}],"currencyDigits":2,"openedByStaffId":"s",)"
      R"("orderType":"take_away"})");
  // A percentage and an amount may stand together, for the reader does not choose between them.
  // Defaults apply only to missing keys: a null `kind` or `appliesToFixedCharges` is refused, and
  // in the array form a null in the third place does not become `charge` either. Seven elements
  // are one short of the eight that form needs.
  expect_reads<StampedCharge>({
      {R"({"chargeId":"c","label":"l","basis":"b","removalRequiresApproval":false,"percentBp":1,"amountMinor":2})",
       R"({"amountMinor":2,"appliesToFixedCharges":false,"basis":"b","chargeId":"c","kind":"charge",)"
       R"("label":"l","percentBp":1,"removalRequiresApproval":false})"},
      {R"({"chargeId":"c","label":"l","kind":null})", "invalid type: null, expected a string"},
      {R"({"chargeId":"c","label":"l","appliesToFixedCharges":null})",
       "invalid type: null, expected a boolean"},
      {R"(["c","l","charge","percent",1000,null,true])",
       "invalid length 7, expected struct StampedCharge with 8 elements"},
      {R"(["c","l",null,"percent",1000,null,true,false])", "invalid type: null, expected a string"},
  });
}

TEST(OrderEvents, ChangesToAWholeOrderWriteOnlyWhatTheyHold) {
  // The staff member is the only required field and stands last, after five optional ones, so `[]`
  // and an array of five both report length 5. Fields that are null are dropped. In the last case
  // `note` comes before `tableId` in byte order, so the 7 is reported and the 5 is never reached.
  expect_reads<OrderUpdatedPayload>({
      {R"({"updatedByStaffId":"s"})", R"({"updatedByStaffId":"s"})"},
      {R"({"tableId":null,"note":"n","updatedByStaffId":"s"})", R"({"note":"n","updatedByStaffId":"s"})"},
      {R"(["t",null,2,null,null,"s"])", R"({"guestCount":2,"tableId":"t","updatedByStaffId":"s"})"},
      {R"({"guestCount":-2,"updatedByStaffId":"s"})", R"({"guestCount":-2,"updatedByStaffId":"s"})"},
      {R"(["t",null,2,null,null])", "invalid length 5, expected struct OrderUpdatedPayload with 6 elements"},
      {"[]", "invalid length 5, expected struct OrderUpdatedPayload with 6 elements"},
      {R"({"tableId":5,"note":7})", "invalid type: integer `7`, expected a string"},
  });
  // Reason and staff member are required; the third place may be missing and then leaves no key.
  expect_reads<OrderReopenedPayload>({
      {R"(["r","s"])", R"({"reason":"r","reopenedByStaffId":"s"})"},
      {R"(["r"])", "invalid length 1, expected struct OrderReopenedPayload with 3 elements"},
  });
  // The three places name who gave the order up, who received it and who moved it. They are
  // strings alike, so a swapped pair would read without error; the distinct letters catch that.
  expect_reads<OrderTransferredPayload>({
      {R"(["a","b","c"])", R"({"fromStaffId":"a","toStaffId":"b","transferredByStaffId":"c"})"},
      {"[]", "invalid length 0, expected struct OrderTransferredPayload with 4 elements"},
  });
  // An extra `orderId` is skipped and not written back.
  expect_reads<OrderVoidedPayload>({
      {R"({"reason":"empty","voidedByStaffId":"s","orderId":"o"})",
       R"({"reason":"empty","voidedByStaffId":"s"})"},
      {"true", "invalid type: boolean `true`, expected struct OrderVoidedPayload"},
  });
  // Four elements make a complete write-off, the two optional places coming last. The line costs
  // may be left out but not be null. In the case with only a reason, the first field in order,
  // `writeOffId`, is the one named.
  expect_reads<OrderWrittenOffPayload>({
      {R"(["w",5,"r","s"])", R"({"amountMinor":5,"reason":"r","writeOffId":"w","writtenOffByStaffId":"s"})"},
      {R"(["w",5,"r"])", "invalid length 3, expected struct OrderWrittenOffPayload with 6 elements"},
      {R"({"reason":"r"})", "missing field `writeOffId`"},
      {R"({"writeOffId":"w","amountMinor":5,"reason":"r","writtenOffByStaffId":"s","lineCosts":null})",
       "invalid type: null, expected a sequence"},
      {R"({"amountMinor":null})", "invalid type: null, expected i64"},
      {R"({"amountMinor":12.5})", "invalid type: floating point `12.5`, expected i64"},
  });
  // `closedOnMaster` is written only when true and an empty list of line costs is dropped, so the
  // array of seven shrinks to three keys. Null for that flag is refused. A line cost needs its
  // line but not its cost: `["b"]` and `["c",null]` both come out as the line alone, with no zero
  // put in place of an unknown cost.
  expect_reads<OrderClosedPayload>({
      {R"({"totalMinor":4200,"closedByStaffId":"s"})", R"({"closedByStaffId":"s","totalMinor":4200})"},
      {R"([4200,"s"])", R"({"closedByStaffId":"s","totalMinor":4200})"},
      {R"([4200,"s",null,null,[],"d",false])",
       R"({"closedByStaffId":"s","closedOnDeviceId":"d","totalMinor":4200})"},
      {R"({"totalMinor":1,"closedByStaffId":"s","closedOnMaster":true,"receiptNumber":7,"receiptSeries":"A"})",
       R"({"closedByStaffId":"s","closedOnMaster":true,"receiptNumber":7,"receiptSeries":"A","totalMinor":1})"},
      {R"({"totalMinor":1,"closedByStaffId":"s","closedOnMaster":null})",
       "invalid type: null, expected a boolean"},
      {"[1]", "invalid length 1, expected struct OrderClosedPayload with 7 elements"},
      {R"([1,"s",null,null,[],null,false,0])", "invalid length 8, expected fewer elements in array"},
      {R"({"totalMinor":1,"closedByStaffId":"s","lineCosts":[{"orderItemId":"a","costMinor":250},["b"],["c",null]]})",
       R"({"closedByStaffId":"s","lineCosts":[{"costMinor":250,"orderItemId":"a"},{"orderItemId":"b"},)"
       R"({"orderItemId":"c"}],"totalMinor":1})"},
      {R"({"totalMinor":1,"closedByStaffId":"s","lineCosts":[7]})",
       "invalid type: integer `7`, expected struct LineCost"},
      {R"({"totalMinor":1,"closedByStaffId":"s","lineCosts":[{"costMinor":1}]})",
       "missing field `orderItemId`"},
      {R"({"totalMinor":1,"closedByStaffId":"s","lineCosts":[[]]})",
       "invalid length 0, expected struct LineCost with 2 elements"},
  });
}

TEST(LineEvents, AnAddedLineWritesItsRequiredKeysAndToGoAndLeavesTheRestOut) {
  // The nine required keys, with the closing brace left off so that more can be appended.
  constexpr std::string_view nine =
      R"({"orderItemId":"l","catalogItemId":"c","brand":"b","name":"n","nameI18n":"","qty":1,)"
      R"("unitPriceMinor":5,"modifiers":[],"lineTotalMinor":5)";
  // Appends the extra keys, which must bring their own leading comma, and closes the object; the
  // doubled brace in the format is a literal one.
  const auto with = [&](std::string_view more) { return fmt::format("{}{}}}", nine, more); };
  // `toGo` is written even when false, while `noKitchen` appears only when true and empty stock
  // components vanish. Null is accepted for `qtyMilli` but refused for the flags and lists. Keys
  // that differ only in case, such as `QTY`, are unknown and skipped, so the `Qty` case ends in a
  // missing `catalogItemId`. Stock components are scaled on reading: `per` 2 gives 2000, and
  // `["v"]` gives 1000. The short arrays report places 10 and 12, the unit price and the line
  // total.
  expect_reads<ItemAddedPayload>({
      {with(""),
       R"({"brand":"b","catalogItemId":"c","lineTotalMinor":5,"modifiers":[],"name":"n","nameI18n":"",)"
       R"("orderItemId":"l","qty":1,"toGo":false,"unitPriceMinor":5})"},
      {with(R"(,"qtyMilli":null,"noKitchen":true,"stockComponents":[],"QTY":2,"x":{})"),
       R"({"brand":"b","catalogItemId":"c","lineTotalMinor":5,"modifiers":[],"name":"n","nameI18n":"",)"
       R"("noKitchen":true,"orderItemId":"l","qty":1,"toGo":false,"unitPriceMinor":5})"},
      {with(R"(,"stockComponents":[{"unit":"u","per":2},["v"]])"),
       R"({"brand":"b","catalogItemId":"c","lineTotalMinor":5,"modifiers":[],"name":"n","nameI18n":"",)"
       R"("orderItemId":"l","qty":1,"stockComponents":[{"perMilli":2000,"unit":"u"},{"perMilli":1000,)"
       R"("unit":"v"}],"toGo":false,"unitPriceMinor":5})"},
      {with(R"(,"toGo":null)"), "invalid type: null, expected a boolean"},
      {with(R"(,"noKitchen":null)"), "invalid type: null, expected a boolean"},
      {with(R"(,"stockComponents":null)"), "invalid type: null, expected a sequence"},
      {with(R"(,"modifiers":null)"), "invalid type: null, expected a sequence"},
      {with(R"(,"qty":2.0)"), "invalid type: floating point `2.0`, expected i64"},
      {R"({"orderItemId":"l","Qty":1})", "missing field `catalogItemId`"},
      {R"({"brand":5,"qty":"x"})", "invalid type: integer `5`, expected a string"},
      {R"(["l",null,"c","b","n","","1",null])", R"(invalid type: string "1", expected i64)"},
      {R"(["l",null,"c","b","n","",1,null])",
       "invalid length 10, expected struct ItemAddedPayload with 26 elements"},
      {R"(["l",null,"c","b","n","",1,null,null,null,5,[]])",
       "invalid length 12, expected struct ItemAddedPayload with 26 elements"},
  });
  // Thirteen places reach exactly as far as the line total, the last required field. The closing
  // bracket is left off so that the second case can go on.
  const std::string thirteen = R"(["l",null,"c","b","n","",1,null,null,null,5,[],5)";
  // The array and the keyed form of the same line must give the same text.
  EXPECT_EQ(read<ItemAddedPayload>(thirteen + "]"), read<ItemAddedPayload>(with("")));
  // Fourteen more elements make 27, one above the 26 places. The filler uses false and an empty
  // list among the nulls, because null is refused for the flags and the stock components and would
  // fail on its type instead.
  EXPECT_EQ(read<ItemAddedPayload>(thirteen +
                                   R"(,null,null,null,null,null,false,null,null,false,null,null,null,[],0])"),
            "invalid length 27, expected fewer elements in array");
}

TEST(LineEvents, AStampedModifierReadsEitherWayAndScalesEarlyStockComponents) {
  // In the array form the modifier's own id comes first, then the group, then `modifierId`. Stock
  // components are written in thousandths only: in `["u",null,3]` the null stands for `perMilli`,
  // so 3 whole units become 3000, while 150 given beside `per` 3 stays 150. Errors inside a
  // component name the type it is read through. A null `kind` is accepted, but null stock
  // components are not.
  expect_reads<StampedModifier>({
      {R"(["m","g","o","Oat",-150])",
       R"({"groupId":"g","id":"m","modifierId":"o","name":"Oat","priceDeltaMinor":-150})"},
      {R"({"id":"m","groupId":"g","modifierId":"o","name":"Oat","priceDeltaMinor":0,"kind":"remove",
           "stockComponents":[["u",null,3]],"foo":1})",
       R"({"groupId":"g","id":"m","kind":"remove","modifierId":"o","name":"Oat","priceDeltaMinor":0,)"
       R"("stockComponents":[{"perMilli":3000,"unit":"u"}]})"},
      {R"({"id":"m","groupId":"g","modifierId":"o","name":"n","priceDeltaMinor":0,"stockComponents":[{"unit":"u","perMilli":150,"per":3}]})",
       R"({"groupId":"g","id":"m","modifierId":"o","name":"n","priceDeltaMinor":0,)"
       R"("stockComponents":[{"perMilli":150,"unit":"u"}]})"},
      {R"(["m","g","o","n"])", "invalid length 4, expected struct StampedModifier with 7 elements"},
      {R"({"id":"m"})", "missing field `groupId`"},
      {R"(["m","g","o","n",1,null,null])", "invalid type: null, expected a sequence"},
      {R"(["m","g","o","n",1,null,[[]]])",
       "invalid length 0, expected struct StampedStockComponentWire with 3 elements"},
      {R"(["m","g","o","n",1,null,["u"]])",
       R"(invalid type: string "u", expected struct StampedStockComponentWire)"},
  });
}

TEST(LineEvents, ChangesToALineReadAsTheLogKeepsThem) {
  // Approver and `made` are the optional last places and are left out when absent. A null `made`
  // is refused, although the void command accepts one. In the case with an amount and `x`, the
  // unknown key is skipped and the missing `voidId` is reported.
  expect_reads<ItemVoidedPayload>({
      {R"(["v","l",5,"r",true,"s"])",
       R"({"amountMinor":5,"orderItemId":"l","reason":"r","voidId":"v","voidedByStaffId":"s","wasFired":true})"},
      {R"(["v","l",5,"r",true,"s","m",true])",
       R"({"amountMinor":5,"approvedByStaffId":"m","made":true,"orderItemId":"l","reason":"r","voidId":"v",)"
       R"("voidedByStaffId":"s","wasFired":true})"},
      {R"(["v","l",5,"r",true])", "invalid length 5, expected struct ItemVoidedPayload with 8 elements"},
      {R"(["v","l",5,"r",true,"s",null,false,0])", "invalid length 9, expected fewer elements in array"},
      {R"({"amountMinor":1,"x":[1]})", "missing field `voidId`"},
      {R"({"made":null})", "invalid type: null, expected a boolean"},
  });
  // Places 3 and 4 are optional, so three elements report length 5, the missing amount.
  expect_reads<ItemRemovedPayload>({
      {R"(["l","n",1,null,null,5,"s"])",
       R"({"amountMinor":5,"name":"n","orderItemId":"l","qty":1,"removedByStaffId":"s"})"},
      {R"(["l","n",1])", "invalid length 5, expected struct ItemRemovedPayload with 7 elements"},
  });
  // The new line total is required beside the quantity. `["l",2]` reports 3, because the optional
  // `qtyMilli` at place 2 is passed over.
  expect_reads<ItemQtyChangedPayload>({
      {R"({"orderItemId":"l","qty":2,"lineTotalMinor":900})",
       R"({"lineTotalMinor":900,"orderItemId":"l","qty":2})"},
      {R"(["l",2])", "invalid length 3, expected struct ItemQtyChangedPayload with 4 elements"},
      {R"({"qtyMilli":1.5})", "invalid type: floating point `1.5`, expected i64"},
  });
  // Here a null `toGo` is dropped and false is written, so the event can say either that the flag
  // was not touched or that it was set to false. The added line has no such third state and
  // refuses null. The modifiers are required and each must be complete.
  expect_reads<ItemModifiersChangedPayload>({
      {R"({"orderItemId":"l","modifiers":[],"lineTotalMinor":1,"toGo":null})",
       R"({"lineTotalMinor":1,"modifiers":[],"orderItemId":"l"})"},
      {R"(["l",[],1,false])", R"({"lineTotalMinor":1,"modifiers":[],"orderItemId":"l","toGo":false})"},
      {R"({"orderItemId":"l","modifiers":null,"lineTotalMinor":1})",
       "invalid type: null, expected a sequence"},
      {R"({"orderItemId":"l","modifiers":[["m"]],"lineTotalMinor":1})",
       "invalid length 1, expected struct StampedModifier with 7 elements"},
  });
  // The same rule as for the command: a missing note becomes the empty string, and null is
  // refused.
  expect_reads<ItemNoteChangedPayload>({
      {R"({"orderItemId":"l","note":""})", R"({"note":"","orderItemId":"l"})"},
      {R"({"orderItemId":"l","note":null})", "invalid type: null, expected a string"},
      {R"(["l"])", R"({"note":"","orderItemId":"l"})"},
      {"[]", "invalid length 0, expected struct ItemNoteChangedPayload with 2 elements"},
  });
  // The sixth place is optional, the staff member in the fifth is not.
  expect_reads<ItemCompedPayload>({
      {R"(["c","l",5,"r","s"])",
       R"({"amountMinor":5,"compId":"c","compedByStaffId":"s","orderItemId":"l","reason":"r"})"},
      {R"(["c","l",5,"r"])", "invalid length 4, expected struct ItemCompedPayload with 6 elements"},
  });
  // Stores the value as entered and the resulting amount side by side, 1000 and 45 in the first
  // case, without checking one against the other. A null line is dropped. `["d"]` reports length
  // 2, the kind, because the line at place 1 is optional.
  expect_reads<DiscountAppliedPayload>({
      {R"({"discountId":"d","orderItemId":null,"kind":{"percent":null},"value":1000,"amountMinor":45,
           "reason":"r","appliedByStaffId":"s"})",
       R"({"amountMinor":45,"appliedByStaffId":"s","discountId":"d","kind":"percent","reason":"r","value":1000})"},
      {R"(["d",null,"amount",5,5,"r","s"])",
       R"({"amountMinor":5,"appliedByStaffId":"s","discountId":"d","kind":"amount","reason":"r","value":5})"},
      {R"(["d"])", "invalid length 2, expected struct DiscountAppliedPayload with 8 elements"},
      {R"({"kind":"fixed"})", "unknown variant `fixed`, expected `percent` or `amount`"},
  });
  // The discount's id is enough for the event; anything that is neither an object nor an array is
  // refused with the record's name.
  expect_reads<DiscountRemovedPayload>({
      {R"(["d"])", R"({"discountId":"d"})"},
      {"5", "invalid type: integer `5`, expected struct DiscountRemovedPayload"},
  });
}

}  // namespace
}  // namespace tessaron
