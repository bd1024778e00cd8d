/*
 * Feeds small JSON texts to read_value for one payload type at a time and compares a single
 * string: the record written back with its keys in alphabetical order, or the message of the
 * failed read. Tables of such pairs go through expect_all, lone cases through EXPECT_EQ. The tests
 * share no state and can run in any order. The same rules recur from type to type: objects are
 * matched by key, arrays by position, and an omittable position is skipped when the array is
 * short. Whether unknown keys are refused or passed over differs by type, so it is pinned type by
 * type.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/check.h"
#include "model/customer.h"
#include "model/kiosk_maintenance.h"
#include "model/kiosk_pause.h"
#include "model/order.h"
#include "model/order_customer.h"
#include "model/refund.h"
#include "model/register.h"
#include "model/reservation.h"
#include "model/split.h"
#include "model/tender.h"
#include "model/tip.h"
#include "model/training.h"
#include "support/support.h"

/// The payloads of checks, splits, money going in and out, the drawer, customers and bookings: what each
/// reads, how it is written back into the log, and the one line that says why it does not read.
namespace tessaron {
namespace {

using test::Cases;
using test::expect_all;
using test::read_value;

// For a short array the reported length is the number of places before the first missing one that
// cannot be left out, which may be larger than the number of values sent. Keep that in mind when
// adding a field: an omittable place inserted before a required one raises the figure by one.
TEST(CheckRecords, ReadByTheCommonRules) {
  // With both fields wrong, the complaint is about checks, not orderId. Keys match by exact case,
  // so orderID leaves orderId missing; an unknown key is skipped, and of two equal keys the last
  // value stays. Array places are read from the left, so the 5 in [5,[],3] is reported before the
  // surplus third value. The last row mixes object and array drafts in one list: [1500] fills
  // amountMinor, the first place, and a null there leaves the key out.
  expect_all(
      read_value<OrderSplitPayload>,
      {{"null", "invalid type: null, expected struct OrderSplitPayload"},
       {"5", "invalid type: integer `5`, expected struct OrderSplitPayload"},
       {"{}", "missing field `orderId`"},
       {R"({"orderId":7,"checks":5})", "invalid type: integer `5`, expected a sequence"},
       {R"({"checks":[],"orderID":"o1"})", "missing field `orderId`"},
       {R"({"orderId":"a","checks":[],"extra":{"deep":[1]},"orderId":"b"})",
        R"({"checks":[],"orderId":"b"})"},
       {R"(["o1"])", "invalid length 1, expected struct OrderSplitPayload with 2 elements"},
       {"[]", "invalid length 0, expected struct OrderSplitPayload with 2 elements"},
       {R"(["o1",[],3])", "invalid length 3, expected fewer elements in array"},
       {R"([5,[],3])", "invalid type: integer `5`, expected a string"},
       {R"({"orderId":"o","checks":null})", "invalid type: null, expected a sequence"},
       {R"({"orderId":"o","checks":[{"lines":3}]})", "invalid type: integer `3`, expected a sequence"},
       {R"({"orderId":"o","checks":[{},"x"]})", R"(invalid type: string "x", expected struct CheckDraft)"},
       {R"(["o",[{},[],[1500],[null,[["l",2]],4,"c"]]])",
        R"({"checks":[{"lines":[]},{"lines":[]},{"amountMinor":1500,"lines":[]},)"
        R"({"covers":4,"customerId":"c","lines":[{"orderItemId":"l","qty":2}]}],"orderId":"o"})"}});
  // A missing lines becomes an empty list, but an explicit null is refused, whereas null for
  // amountMinor counts as absent. The draft has four places, so a fifth value is one too many.
  expect_all(read_value<CheckDraft>,
             {{R"({"lines":null})", "invalid type: null, expected a sequence"},
              {R"({"amountMinor":null})", R"({"lines":[]})"},
              {"[1,[],2,null,5]", "invalid length 5, expected fewer elements in array"}});
  // A line has no optional half: qty must be there in both the object and the array form.
  expect_all(read_value<CheckLineDraft>,
             {{R"({"orderItemId":"l"})", "missing field `qty`"},
              {R"(["l"])", "invalid length 1, expected struct CheckLineDraft with 2 elements"}});
  // The fourth place may be missing; the fifth, seq, may not. So three values and the same three
  // with a null added both report 4, and a 0 for seq makes the record complete. The kind x and the
  // amount -5 come back as sent, so a successful read promises nothing about either.
  expect_all(
      read_value<StampedCheck>,
      {{R"(["c","line",5])", "invalid length 4, expected struct StampedCheck with 8 elements"},
       {R"(["c","line",5,null])", "invalid length 4, expected struct StampedCheck with 8 elements"},
       {R"(["c","line",5,null,0])", R"({"amountMinor":5,"checkId":"c","kind":"line","lines":[],"seq":0})"},
       {R"({"checkId":"c","amountMinor":5})", "missing field `kind`"},
       {R"({"checkId":"c","kind":"x","amountMinor":-5,"seq":1})",
        R"({"amountMinor":-5,"checkId":"c","kind":"x","lines":[],"seq":1})"},
       {R"({"checkId":"c","kind":"line","amountMinor":5,"seq":0,"lines":[{"orderItemId":"l"}]})",
        "missing field `qty`"}});
  // splitByStaffId may be absent from an object and is still written, as null. The array form has
  // to spell the null out, because here a missing place is an error even though the field accepts
  // null.
  expect_all(read_value<OrderSplitEventPayload>,
             {{R"({"checks":[]})", R"({"checks":[],"splitByStaffId":null})"},
              {"[[]]", "invalid length 1, expected struct OrderSplitEventPayload with 2 elements"}});
  // The one field follows the same pattern: an empty object and an array holding null give the
  // same record, while an empty array is refused.
  expect_all(read_value<OrderUnsplitEventPayload>,
             {{"{}", R"({"unsplitByStaffId":null})"},
              {"[null]", R"({"unsplitByStaffId":null})"},
              {"[]", "invalid length 0, expected struct OrderUnsplitEventPayload with 1 element"}});
  EXPECT_EQ(read_value<OrderUnsplitPayload>(R"(["o","p"])"),
            "invalid length 2, expected fewer elements in array");
  // Four values are enough for a struct of five places, since the last may be omitted. With three,
  // amountMinor is the missing place and the reported length is 3.
  expect_all(
      read_value<ItemShareAddedPayload>,
      {{R"(["l","b","Share of the bill",500])",
        R"({"amountMinor":500,"brand":"b","name":"Share of the bill","orderItemId":"l"})"},
       {R"(["l","b","n"])", "invalid length 3, expected struct ItemShareAddedPayload with 5 elements"}});
}

// A child with no lines, or with an amount and no lines, is a readable record, so code that uses
// these drafts cannot take a successful read as proof that the split makes sense.
TEST(SplitRecords, ReadWhatIsSentAndLeaveTheJudgingToTheSplit) {
  // One bad child fails the whole payload: the null lines of the third child is reported although
  // the empty object and empty array before it read well.
  expect_all(
      read_value<OrderSplitOrdersPayload>,
      {{R"({"orderId":"o","children":[{"lines":[]},{"amountMinor":500}]})",
        R"({"children":[{"lines":[]},{"amountMinor":500,"lines":[]}],"orderId":"o"})"},
       {R"({"orderId":"o","children":[{},[],{"lines":null}]})", "invalid type: null, expected a sequence"},
       {R"({"orderId":"o","children":[3]})", "invalid type: integer `3`, expected struct ChildDraft"},
       {R"({"orderId":"o"})", "missing field `children`"},
       {R"(["o"])", "invalid length 1, expected struct OrderSplitOrdersPayload with 2 elements"},
       {R"({"orderId":"o","children":[],"x":1})", R"({"children":[],"orderId":"o"})"}});
  // No place of a child is required, so an empty array is enough. In the four-value row the null
  // in second place leaves no trace in the output, and the 2 after it lands in guestCount by
  // position.
  expect_all(read_value<ChildDraft>,
             {{"{}", R"({"lines":[]})"},
              {"[]", R"({"lines":[]})"},
              {R"([[],null,2,"c"])", R"({"customerId":"c","guestCount":2,"lines":[]})"},
              {"[[],1,2,null,5]", "invalid length 5, expected fewer elements in array"}});
  expect_all(read_value<OrderUnsplitOrdersPayload>,
             {{R"({"orderId":"o","x":1})", R"({"orderId":"o"})"},
              {"[]", "invalid length 0, expected struct OrderUnsplitOrdersPayload with 1 element"}});
  // Place six, newOrderItemId, may be left out and place seven, remainingQty, may not, hence 6 for
  // an array of five. Nine values suffice because the tenth place may be omitted. A quantity of
  // 1.5 fails on its type before the missing places are noticed. Zeros in remainingQty and
  // remainingTotalMinor are written back, not dropped as if empty.
  expect_all(read_value<ItemTransferredPayload>,
             {{R"({"orderItemId":"l","toOrderId":"c","qty":2,"lineTotalMinor":10,"status":"fired",)"
               R"("remainingQty":0,"remainingTotalMinor":0,"transferredByStaffId":"s"})",
               R"({"lineTotalMinor":10,"orderItemId":"l","qty":2,"remainingQty":0,"remainingTotalMinor":0,)"
               R"("status":"fired","toOrderId":"c","transferredByStaffId":"s"})"},
              {R"(["l","c",2,10,"fired"])",
               "invalid length 6, expected struct ItemTransferredPayload with 10 elements"},
              {R"(["l","c",2,10,"fired","n",1,5,"s"])",
               R"({"lineTotalMinor":10,"newOrderItemId":"n","orderItemId":"l","qty":2,"remainingQty":1,)"
               R"("remainingTotalMinor":5,"status":"fired","toOrderId":"c","transferredByStaffId":"s"})"},
              {R"(["l","c",1.5])", "invalid type: floating point `1.5`, expected i64"}});
  // The two forms differ as they do for the check events: the staff id can be missing from an
  // object, yet needs its null in an array. Child ids are checked one by one and must be strings.
  expect_all(read_value<OrderSplitIntoOrdersPayload>,
             {{R"({"childOrderIds":["a"]})", R"({"childOrderIds":["a"],"splitByStaffId":null})"},
              {R"([["a"]])", "invalid length 1, expected struct OrderSplitIntoOrdersPayload with 2 elements"},
              {R"([["a"],null])", R"({"childOrderIds":["a"],"splitByStaffId":null})"},
              {R"({"childOrderIds":[7]})", "invalid type: integer `7`, expected a string"}});
  EXPECT_EQ(read_value<OrderSplitUndonePayload>(R"([["a","b"],"s"])"),
            R"({"childOrderIds":["a","b"],"unsplitByStaffId":"s"})");
}

// Strictness decides what happens to a misspelt key: a strict type reports it, a tolerant one
// drops it without a word. Changing a type from one to the other changes which payloads can be
// read.
TEST(ReservationRecords, CommandsRefuseWhatTheyDoNotNameAndEventsPassOverIt) {
  // The message names the permitted keys, joined by "or" when there are two. Longer lists are
  // introduced by "one of", and a single key stands by itself.
  expect_all(read_value<ReservationSeatPayload>,
             {{R"({"reservationId":"r","orderId":"o","note":"x"})",
               "unknown field `note`, expected `reservationId` or `orderId`"}});
  // The skipped note is also gone from the text written back, so reading and rewriting such a
  // record loses its unknown keys.
  EXPECT_EQ(read_value<ReservationSeatedPayload>(
                R"({"reservationId":"r","orderId":"o","seatedByStaffId":"s","note":1})"),
            R"({"orderId":"o","reservationId":"r","seatedByStaffId":"s"})");
  EXPECT_EQ(read_value<ReservationSeatedPayload>(R"(["r","o"])"),
            "invalid length 2, expected struct ReservationSeatedPayload with 3 elements");
  // A reason may be null, absent or cut from the end of the array, with the same output in the
  // three cases.
  expect_all(
      read_value<ReservationCancelPayload>,
      {{R"({"reservationId":"r","reason":null})", R"({"reservationId":"r"})"},
       {R"({"reservationId":"r"})", R"({"reservationId":"r"})"},
       {R"(["r"])", R"({"reservationId":"r"})"},
       {R"({"reservationId":"r","why":"x"})", "unknown field `why`, expected `reservationId` or `reason`"}});
  // The staff id comes after the optional reason, so a single value reports 2, not 1. The next
  // case needs its null to bring the id into third place.
  EXPECT_EQ(read_value<ReservationCancelledPayload>(R"(["r"])"),
            "invalid length 2, expected struct ReservationCancelledPayload with 3 elements");
  EXPECT_EQ(read_value<ReservationCancelledPayload>(R"(["r",null,"s"])"),
            R"({"cancelledByStaffId":"s","reservationId":"r"})");
  // With a single field, a second array value is refused just as an unknown key is, though with a
  // message about length.
  expect_all(read_value<ReservationNoShowPayload>,
             {{R"(["r","s"])", "invalid length 2, expected fewer elements in array"},
              {R"({"reservationId":"r","x":1})", "unknown field `x`, expected `reservationId`"}});
  expect_all(read_value<ReservationCompletePayload>,
             {{"{}", "missing field `reservationId`"},
              {"[]", "invalid length 0, expected struct ReservationCompletePayload with 1 element"},
              {R"({"reservationId":12})", "invalid type: integer `12`, expected a string"}});
  EXPECT_EQ(read_value<ReservationNoShowRecordedPayload>(R"(["r","s"])"),
            R"({"recordedByStaffId":"s","reservationId":"r"})");
  // Nothing optional stands before the staff id here, so the reported 1 equals the number of
  // values sent.
  EXPECT_EQ(read_value<ReservationCompletedPayload>(R"(["r"])"),
            "invalid length 1, expected struct ReservationCompletedPayload with 2 elements");
}

// Of the twelve places, partyName, startsAt and durationMin are required, at places one, seven and
// eight. Optional fields without a value, and a resource list that was not given, are left out of
// the written text.
TEST(ReservationRecords, FieldsAreWrittenSparinglyAndTheirArrayReportsTheMissingRequiredPlace) {
  // Expected output when nothing but the three required fields is set; the unknown x in the first
  // case must not show up in it.
  constexpr std::string_view minimal =
      R"({"durationMin":90,"partyName":"Ana","startsAt":"2026-03-10T19:30"})";
  // The name alone gives 6, since places two to six are omittable and startsAt is next; with
  // startsAt filled the count moves on to 7 and durationMin. A zero duration is accepted and
  // written. Null counts as absent for partySize and depositMinor, but not for durationMin or
  // resources. Resources keep their order, their duplicates and even a blank id, so code that
  // needs distinct ones must not rely on this read for it.
  expect_all(read_value<ReservationFields>,
             {{R"({"partyName":"Ana","startsAt":"2026-03-10T19:30","durationMin":90,"x":[1]})", minimal},
              {"[]", "invalid length 0, expected struct ReservationFields with 12 elements"},
              {R"(["Ana"])", "invalid length 6, expected struct ReservationFields with 12 elements"},
              {R"(["Ana",null,null,null,null,4])",
               "invalid length 6, expected struct ReservationFields with 12 elements"},
              {R"(["Ana",null,null,null,null,4,"t"])",
               "invalid length 7, expected struct ReservationFields with 12 elements"},
              {R"(["Ana",null,null,null,null,4,"t",0])",
               R"({"durationMin":0,"partyName":"Ana","partySize":4,"startsAt":"t"})"},
              {R"(["Ana",null,null,null,null,null,"t",1,null,null,null,[],1])",
               "invalid length 13, expected fewer elements in array"},
              {R"({"partyName":"A","startsAt":"t","durationMin":null})", "invalid type: null, expected i64"},
              {R"({"partyName":"A","startsAt":"t","durationMin":1,"partySize":null,"depositMinor":null})",
               R"({"durationMin":1,"partyName":"A","startsAt":"t"})"},
              {R"({"partyName":"A","startsAt":"t","durationMin":1,"resources":null})",
               "invalid type: null, expected a sequence"},
              {R"({"partyName":"A","startsAt":"t","durationMin":1,"resources":[["table","t1"],)"
               R"({"resourceKind":"table","resourceId":"t1"},{"resourceKind":"chair","resourceId":" "}]})",
               R"({"durationMin":1,"partyName":"A","resources":[{"resourceId":"t1","resourceKind":"table"},)"
               R"({"resourceId":"t1","resourceKind":"table"},{"resourceId":" ","resourceKind":"chair"}],)"
               R"("startsAt":"t"})"},
              {R"({"partyName":"A","startsAt":"t","durationMin":1,"resources":[["table"]]})",
               "invalid length 1, expected struct ReservationResource with 2 elements"},
              {R"({"partyName":"A","startsAt":"t","durationMin":1,"resources":["t1"]})",
               R"(invalid type: string "t1", expected struct ReservationResource)"}});
  // The strict key check applies to the wrapper, where id is refused. The fields inside are the
  // type tested above, which by itself passes over unknown keys.
  expect_all(read_value<ReservationCreatePayload>,
             {{R"({"fields":{"partyName":"A","startsAt":"t","durationMin":1},"id":"r"})",
               "unknown field `id`, expected `fields`"},
              {R"({"fields":"x"})", R"(invalid type: string "x", expected struct ReservationFields)"}});
  // Array forms nest: the outer array holds the id, the inner one the fields by position. For the
  // misspelt field, the unknown key is reported and not the missing fields that results from it.
  expect_all(read_value<ReservationUpdatePayload>,
             {{R"(["r",["A",null,null,null,null,null,"t",1]])",
               R"({"fields":{"durationMin":1,"partyName":"A","startsAt":"t"},"reservationId":"r"})"},
              {R"({"reservationId":"r","field":{}})",
               "unknown field `field`, expected `reservationId` or `fields`"}});
  // Forms may differ between levels: fields arrives as an array inside an object and goes out as
  // an object.
  EXPECT_EQ(
      read_value<ReservationCreatedPayload>(
          R"({"reservationId":"r","fields":["A",null,null,null,null,null,"t",1],"createdByStaffId":"s","x":1})"),
      R"({"createdByStaffId":"s","fields":{"durationMin":1,"partyName":"A","startsAt":"t"},"reservationId":"r"})");
  // The same two values that make a complete update request are too short for the event, which
  // also requires the staff id in third place.
  EXPECT_EQ(read_value<ReservationUpdatedPayload>(R"(["r",["A",null,null,null,null,null,"t",1]])"),
            "invalid length 2, expected struct ReservationUpdatedPayload with 3 elements");
}

// Return and refund requests are strict, and so are the lines and approvals nested in them, so one
// unknown key deep in the payload rejects the whole.
TEST(ReturnRecords, CommandsAndTheirLinesRefuseStrangeKeysBeforeLookingAtValues) {
  // An absent list and an empty one differ: without refunds the read fails, while an empty list
  // passes. A null approval is accepted and then not written. The array row shows the order of the
  // nested places: a line is item id, quantity and restock flag, a refund is tender id and amount,
  // an approval is staff id and proof.
  expect_all(
      read_value<ReturnApplyPayload>,
      {{R"({"orderId":"o","lines":[],"refunds":[],"reason":"r","note":{}})",
        "unknown field `note`, expected one of `orderId`, `lines`, `refunds`, `reason`, `approval`"},
       {R"({"orderId":"o","lines":[],"reason":"r"})", "missing field `refunds`"},
       {R"({"orderId":"o","lines":[],"refunds":[],"reason":"r","approval":null})",
        R"({"lines":[],"orderId":"o","reason":"r","refunds":[]})"},
       {R"(["o",[["l",500,true]],[["t",300]],"r",["m","p"]])",
        R"({"approval":{"pinProof":"p","staffId":"m"},"lines":[{"orderItemId":"l","qtyMilli":500,)"
        R"("restock":true}],"orderId":"o","reason":"r","refunds":[{"amountMinor":300,"originalTenderId":"t"}]})"},
       {R"({"orderId":"o","lines":[{"orderItemId":"l","qtyMilli":1,"restock":true,"restocked":[]}],)"
        R"("refunds":[],"reason":"r"})",
        "unknown field `restocked`, expected one of `orderItemId`, `qtyMilli`, `restock`"}});
  // restock has no default, so the choice has to be sent with each line.
  expect_all(read_value<ReturnLineInput>,
             {{R"({"orderItemId":"l","qtyMilli":0})", "missing field `restock`"}});
  // The method is a key of the recorded refund, ReturnRefund, and not of the request, where it
  // counts as unknown.
  expect_all(read_value<ReturnRefundInput>,
             {{R"({"originalTenderId":"t","amountMinor":-1,"method":"cash"})",
               "unknown field `method`, expected `originalTenderId` or `amountMinor`"}});
  // approval is the fourth place and may be cut off; reason is the third and may not. Five values
  // are refused even though the fourth is null. An approval that is present is read strictly, so
  // the additional pin fails the whole refund.
  expect_all(
      read_value<RefundApplyPayload>,
      {{R"(["t",100,"r"])", R"({"amountMinor":100,"originalTenderId":"t","reason":"r"})"},
       {R"(["t",100])", "invalid length 2, expected struct RefundApplyPayload with 4 elements"},
       {R"(["t",100,"r",null,1])", "invalid length 5, expected fewer elements in array"},
       {R"({"originalTenderId":"t","amountMinor":1,"reason":"r","approval":5})",
        "invalid type: integer `5`, expected struct Approval"},
       {R"({"originalTenderId":"t","amountMinor":1,"reason":"r","approval":{"staffId":"m","pinProof":"p","pin":"1"}})",
        "unknown field `pin`, expected `staffId` or `pinProof`"}});
}

TEST(ReturnRecords, EventsPassOverStrangeKeysAndLeaveOutOnlyWhatIsNamed) {
  // The refund is given by position, with null for methodId, and the closing note is a key the
  // record does not know.
  constexpr std::string_view applied =
      R"({"returnId":"rt","lines":[{"orderItemId":"l","qtyMilli":1000,"restock":true,"restocked":[)"
      R"({"movementId":"m","stockUnitId":"u","qtyMilli":1000}]}],"refunds":[["rf","t","card",null,300]],)"
      R"("reason":"faulty","saleBusinessDate":"2026-03-10","windowDays":30,"beyondWindow":false,)"
      R"("returnedByStaffId":"s","note":"x"})";
  // Both the null methodId and the note disappear from the output. Nested objects have their keys
  // sorted too, so qtyMilli moves ahead of stockUnitId.
  EXPECT_EQ(
      read_value<ReturnAppliedPayload>(applied),
      R"({"beyondWindow":false,"lines":[{"orderItemId":"l","qtyMilli":1000,"restock":true,"restocked":[)"
      R"({"movementId":"m","qtyMilli":1000,"stockUnitId":"u"}]}],"reason":"faulty","refunds":[)"
      R"({"amountMinor":300,"method":"card","originalTenderId":"t","refundId":"rf"}],"returnId":"rt",)"
      R"("returnedByStaffId":"s","saleBusinessDate":"2026-03-10","windowDays":30})");
  // Values are not converted: 30.0 is refused for an integer although it is whole, and the string
  // "true" is not a boolean. The sale date, by contrast, is plain text at this stage, as "d"
  // passes. windowDays has no default.
  expect_all(
      read_value<ReturnAppliedPayload>,
      {{R"(["rt",[],[],"r","d",30,true,"s"])",
        R"({"beyondWindow":true,"lines":[],"reason":"r","refunds":[],"returnId":"rt",)"
        R"("returnedByStaffId":"s","saleBusinessDate":"d","windowDays":30})"},
       {R"({"returnId":"rt","lines":[],"refunds":[],"reason":"r","saleBusinessDate":"d",)"
        R"("beyondWindow":true,"returnedByStaffId":"s"})",
        "missing field `windowDays`"},
       {R"(["rt",[],[],"r","d",30.0,true,"s"])", "invalid type: floating point `30.0`, expected i64"},
       {R"(["rt",[],[],"r","d",30,"true","s"])", R"(invalid type: string "true", expected a boolean)"}});
  // The restocked list must not be null, even on a line whose restock flag is false.
  expect_all(read_value<ReturnedLine>,
             {{R"({"orderItemId":"l","qtyMilli":1,"restock":false,"restocked":null})",
               "invalid type: null, expected a sequence"}});
  // methodId in place four may be missing and amountMinor in place five may not, so three values
  // and four give the same message.
  expect_all(
      read_value<ReturnRefund>,
      {{R"(["rf","t","cash"])", "invalid length 4, expected struct ReturnRefund with 5 elements"},
       {R"(["rf","t","cash","m"])", "invalid length 4, expected struct ReturnRefund with 5 elements"},
       {R"(["rf","t","cash","m",5])",
        R"({"amountMinor":5,"method":"cash","methodId":"m","originalTenderId":"t","refundId":"rf"})"}});
  // A method is a bare name, or a map with that name as its one key and null as its value; both
  // are written as the bare name. Names match by case, so Card is unknown, and a number is neither
  // form. Seven values suffice for the eight places, while six stop at the staff id.
  expect_all(read_value<RefundAppliedPayload>,
             {{R"(["rf","t",{"other":null},null,5,"r","s"])",
               R"({"amountMinor":5,"method":"other","originalTenderId":"t","reason":"r","refundId":"rf",)"
               R"("refundedByStaffId":"s"})"},
              {R"(["rf","t","cash",null,5,"r"])",
               "invalid length 6, expected struct RefundAppliedPayload with 8 elements"},
              {R"(["rf","t","Card",null,5,"r","s"])",
               "unknown variant `Card`, expected one of `cash`, `card`, `platform`, `other`"},
              {R"(["rf","t",5,null,5,"r","s"])", "invalid type: integer `5`, expected string or map"}});
}

// Amounts that may be absent are read as 0 and written out, unlike optional texts, which vanish
// from the output.
TEST(TenderRecords, ReadByTheCommonRules) {
  // An absent tipMinor means 0, but a null one is refused. The order id alone reports 2, because
  // checkId is omittable and method is not; with the method given, the next stop is amountMinor
  // after five places. A method map needs exactly one key, so an empty map fails. The last amount
  // is one above the largest signed 64-bit integer, 9223372036854775807, and is refused, not
  // wrapped. A negative amount passes.
  expect_all(
      read_value<TenderApplyPayload>,
      {{R"({"orderId":"o","method":"cash","amountMinor":500})",
        R"({"amountMinor":500,"method":"cash","orderId":"o","surchargeMinor":0,"tipMinor":0})"},
       {R"(["o"])", "invalid length 2, expected struct TenderApplyPayload with 8 elements"},
       {R"(["o",null,"card",null,null])",
        "invalid length 5, expected struct TenderApplyPayload with 8 elements"},
       {R"(["o",null,"card",null,null,5,0,0,1])", "invalid length 9, expected fewer elements in array"},
       {R"({"orderId":"o","method":"cash","amountMinor":500,"tipMinor":null})",
        "invalid type: null, expected i64"},
       {R"({"orderId":"o","method":"cash","amountMinor":500,"note":"x"})",
        "unknown field `note`, expected one of `orderId`, `checkId`, `method`, `methodId`, `platform`, "
        "`amountMinor`, `tipMinor`, `surchargeMinor`"},
       {R"({"orderId":"o","method":"Cash","amountMinor":5})",
        "unknown variant `Cash`, expected one of `cash`, `card`, `platform`, `other`"},
       {R"({"orderId":"o","method":5,"amountMinor":5})", "invalid type: integer `5`, expected string or map"},
       {R"({"orderId":"o","method":null,"amountMinor":5})", "invalid type: null, expected string or map"},
       {R"({"orderId":"o","method":{},"amountMinor":5})",
        "invalid value: map, expected map with a single key"},
       {R"({"orderId":"o","method":{"card":1},"amountMinor":5})", "invalid type: integer `1`, expected unit"},
       {R"({"orderId":"o","method":{"card":null},"amountMinor":-5})",
        R"({"amountMinor":-5,"method":"card","orderId":"o","surchargeMinor":0,"tipMinor":0})"},
       {R"({"orderId":"o","method":"card","amountMinor":9223372036854775808})",
        "invalid value: integer `9223372036854775808`, expected i64"}});
  // roundingMinor and surchargeMinor fall back to 0, while changeMinor has to be sent. The staff
  // id closes the array at place thirteen: with nine values the next three places may be missing,
  // so the message says 12, just as it does when twelve values are really there.
  expect_all(read_value<TenderAppliedPayload>,
             {{R"({"tenderId":"t","method":"cash","amountMinor":5,"tipMinor":0,"changeMinor":0,)"
               R"("appliedByStaffId":"s","note":"x"})",
               R"({"amountMinor":5,"appliedByStaffId":"s","changeMinor":0,"method":"cash","roundingMinor":0,)"
               R"("surchargeMinor":0,"tenderId":"t","tipMinor":0})"},
              {R"({"tenderId":"t","method":"cash","amountMinor":5,"tipMinor":0,"appliedByStaffId":"s"})",
               "missing field `changeMinor`"},
              {R"(["t",null,"cash",null,null,null,5,0,0])",
               "invalid length 12, expected struct TenderAppliedPayload with 13 elements"},
              {R"(["t",null,"cash",null,null,null,5,0,0,-2,0,null])",
               "invalid length 12, expected struct TenderAppliedPayload with 13 elements"}});
  // Both fields are required, and the receipt reference is held as text.
  expect_all(read_value<TenderFiscalizePayload>,
             {{R"({"tenderId":"t","fiscalReceiptRef":"1","note":"x"})",
               "unknown field `note`, expected `tenderId` or `fiscalReceiptRef`"},
              {R"({"tenderId":"t"})", "missing field `fiscalReceiptRef`"}});
  EXPECT_EQ(read_value<TenderFiscalizedPayload>(R"(["t","F-1","s"])"),
            R"({"fiscalReceiptRef":"F-1","fiscalizedByStaffId":"s","tenderId":"t"})");
}

// Setting a tip and adding one are separate payloads with different keys: the first accepts a
// reason, the second refuses it.
TEST(TipRecords, ReadByTheCommonRules) {
  // A tip of 0 is a value, not an absence, and is written. A null approval equals none; given as
  // an array it is read by position into staffId and pinProof, and an incomplete one fails the
  // whole payload. Two values fill the required places, and the other two may be cut off.
  expect_all(read_value<TenderSetTipPayload>,
             {{R"({"tenderId":"t","amountMinor":0})", R"({"amountMinor":0,"tenderId":"t"})"},
              {R"({"tenderId":"t","amountMinor":0,"approval":null})", R"({"amountMinor":0,"tenderId":"t"})"},
              {R"({"tenderId":"t","amountMinor":0,"approval":["m","p"]})",
               R"({"amountMinor":0,"approval":{"pinProof":"p","staffId":"m"},"tenderId":"t"})"},
              {R"({"tenderId":"t","amountMinor":0,"approval":{"staffId":"m"}})", "missing field `pinProof`"},
              {R"({"tenderId":"t","amountMinor":0,"approval":5})",
               "invalid type: integer `5`, expected struct Approval"},
              {R"(["t"])", "invalid length 1, expected struct TenderSetTipPayload with 4 elements"},
              {R"(["t",5])", R"({"amountMinor":5,"tenderId":"t"})"},
              {R"({"tenderId":"t","amountMinor":0,"note":"x"})",
               "unknown field `note`, expected one of `tenderId`, `amountMinor`, `reason`, `approval`"}});
  // previousMinor has no default, so whoever writes the event must state it. Three values report
  // 4, as the fourth place may be missing and the staff id in the fifth may not.
  expect_all(read_value<TenderTipSetPayload>,
             {{R"(["t",5,10])", "invalid length 4, expected struct TenderTipSetPayload with 6 elements"},
              {R"({"tenderId":"t","amountMinor":5,"setByStaffId":"s"})", "missing field `previousMinor`"},
              {R"(["t",5,10,null,"s"])",
               R"({"amountMinor":5,"previousMinor":10,"setByStaffId":"s","tenderId":"t"})"}});
  expect_all(read_value<TenderAddTipPayload>,
             {{R"({"tenderId":"t","amountMinor":5,"reason":"x"})",
               "unknown field `reason`, expected `tenderId` or `amountMinor`"}});
  // The same reason that the request refuses is passed over by its event.
  EXPECT_EQ(read_value<TenderTipAddedPayload>(
                R"({"tenderId":"t","amountMinor":5,"addedByStaffId":"s","reason":"x"})"),
            R"({"addedByStaffId":"s","amountMinor":5,"tenderId":"t"})");
}

// Strictness is mixed within this test, so look at a type's own rows before assuming how it treats
// an unknown key.
TEST(RegisterRecords, ReadByTheCommonRules) {
  expect_all(read_value<RegisterOpenPayload>,
             {{R"({"openingFloatMinor":0})", R"({"openingFloatMinor":0})"},
              {R"({"openingFloatMinor":0,"x":1})", "unknown field `x`, expected `openingFloatMinor`"},
              {"[]", "invalid length 0, expected struct RegisterOpenPayload with 1 element"},
              {"[0,1]", "invalid length 2, expected fewer elements in array"}});
  // Currency and its digits are left out of the text when not sent, so a record of four values is
  // complete without them. The digits must be written as an integer, hence 2.0 fails, while 7
  // passes as it stands.
  expect_all(
      read_value<RegisterOpenedPayload>,
      {{R"(["r",100,"s","d"])",
        R"({"deviceId":"d","openedByStaffId":"s","openingFloatMinor":100,"sessionId":"r"})"},
       {R"(["r",100,"s"])", "invalid length 3, expected struct RegisterOpenedPayload with 6 elements"},
       {R"(["r",100,"s","d","GEL",7])",
        R"({"currency":"GEL","currencyDigits":7,"deviceId":"d","openedByStaffId":"s","openingFloatMinor":100,)"
        R"("sessionId":"r"})"},
       {R"(["r",100,"s","d","GEL",2.0])", "invalid type: floating point `2.0`, expected i64"}});
  // The counted amount is enough to close a session. A null zReportRef is dropped from the output
  // like a missing one.
  expect_all(read_value<RegisterClosePayload>,
             {{R"({"countedMinor":15000})", R"({"countedMinor":15000})"},
              {"[15000]", R"({"countedMinor":15000})"},
              {R"({"countedMinor":15000,"zReportRef":null})", R"({"countedMinor":15000})"},
              {R"({"countedMinor":1,"note":"x"})",
               "unknown field `note`, expected one of `countedMinor`, `zReportRef`, `openOrdersNote`"}});
  // overShortMinor is carried in the record, here 100 - 90 = 10, and is not worked out on reading:
  // with counted and expected both 1 it is still reported missing. Four values and five both give
  // 5, because zReportRef in place five may be missing but the staff id in place six may not.
  expect_all(
      read_value<RegisterClosedPayload>,
      {{R"(["r",100,90,10,null,"s"])",
        R"({"closedByStaffId":"s","countedMinor":100,"expectedMinor":90,"overShortMinor":10,"sessionId":"r"})"},
       {R"(["r",100,90,10])", "invalid length 5, expected struct RegisterClosedPayload with 11 elements"},
       {R"(["r",100,90,10,"z"])", "invalid length 5, expected struct RegisterClosedPayload with 11 elements"},
       {R"(["r",100,90,10,"z","s","n",1,2,3,4,5])", "invalid length 12, expected fewer elements in array"},
       {R"({"sessionId":"r","countedMinor":1,"expectedMinor":1,"closedByStaffId":"s"})",
        "missing field `overShortMinor`"}});
  // Kinds are read as tender methods are: an exact lower-case name, or a one-key map with null.
  // Two keys are refused even when both are known kinds. The sign of the amount is not tied to the
  // kind at this point, as a drop of -500 reads. The reason must be a string, so null is refused.
  expect_all(
      read_value<CashMovePayload>,
      {{R"({"kind":"NO_SALE","amountMinor":0,"reason":"r"})",
        "unknown variant `NO_SALE`, expected one of `pay_in`, `drop`, `payout`, `no_sale`"},
       {R"({"kind":{"no_sale":null},"amountMinor":0,"reason":"r"})",
        R"({"amountMinor":0,"kind":"no_sale","reason":"r"})"},
       {R"({"kind":{"no_sale":1},"amountMinor":0,"reason":"r"})", "invalid type: integer `1`, expected unit"},
       {R"({"kind":{"drop":null,"payout":null},"amountMinor":0,"reason":"r"})",
        "invalid value: map, expected map with a single key"},
       {R"({"kind":3,"amountMinor":0,"reason":"r"})", "invalid type: integer `3`, expected string or map"},
       {R"(["drop",-500,null])", "invalid type: null, expected a string"},
       {R"(["drop",-500,"r"])", R"({"amountMinor":-500,"kind":"drop","reason":"r"})"},
       {R"({"kind":"drop","amountMinor":1,"reason":"r","by":"s"})",
        "unknown field `by`, expected one of `kind`, `amountMinor`, `reason`"}});
  // The places run movement, session, kind, amount, reason, staff id. The first two are both plain
  // strings, so swapping them would read without an error.
  EXPECT_EQ(
      read_value<CashMovedPayload>(R"(["m","r","pay_in",500,"float top-up","s"])"),
      R"({"amountMinor":500,"kind":"pay_in","movedByStaffId":"s","movementId":"m","reason":"float top-up",)"
      R"("sessionId":"r"})");
  // The unknown x is passed over, and the trigger is not held to a list of names, since hammer
  // comes back unchanged.
  expect_all(read_value<DrawerRecordOpenPayload>,
             {{R"({"trigger":"hammer","x":1})", R"({"trigger":"hammer"})"}});
  // Both times are required and kept as text; a and b pass without being parsed as times.
  expect_all(read_value<TrainingEndPayload>,
             {{R"(["a"])", "invalid length 1, expected struct TrainingEndPayload with 2 elements"},
              {"{}", "missing field `startedAt`"},
              {R"({"startedAt":"a","endedAt":"b","x":1})", R"({"endedAt":"b","startedAt":"a"})"}});
}

TEST(FrontOfHouseRecords, ReadByTheCommonRules) {
  // The one place is optional, so an empty object and an empty array are both complete, and a
  // record without a value is written as an empty object.
  expect_all(
      read_value<KioskPausePayload>,
      {{"{}", "{}"}, {"[]", "{}"}, {R"(["a","b"])", "invalid length 2, expected fewer elements in array"}});
  // The message says KioskPauseChangedPayload, so the struct name in a failure need not be the
  // type name used in the call. The optional reason comes first, which is why an empty array
  // reports 1 and not 0.
  expect_all(read_value<KioskPausedPayload>,
             {{"[]", "invalid length 1, expected struct KioskPauseChangedPayload with 2 elements"},
              {R"({"reason":null,"byStaffId":"s"})", R"({"byStaffId":"s"})"}});
  // Action and time must be strings, but their content is not judged: danced and yesterday are
  // accepted.
  expect_all(read_value<KioskMaintenancePayload>,
             {{R"({"action":5,"occurredAt":"t"})", "invalid type: integer `5`, expected a string"},
              {R"({"action":"danced","occurredAt":"yesterday","x":1})",
               R"({"action":"danced","occurredAt":"yesterday"})"}});
  expect_all(read_value<OrderRequestBillPayload>,
             {{R"({"orderId":"o","staffId":"s"})", "unknown field `staffId`, expected `orderId`"},
              {R"(["o","p"])", "invalid length 2, expected fewer elements in array"},
              {"[]", "invalid length 0, expected struct OrderRequestBillPayload with 1 element"}});
  // Here staffId is passed over and the missing kind is reported, whereas the bill request above
  // stops at the same staffId as unknown. The kind fax is taken as sent.
  expect_all(read_value<ReceiptRecordPrintPayload>,
             {{R"({"orderId":"o","staffId":"s"})", "missing field `kind`"},
              {R"({"orderId":"o","kind":"fax","x":1})", R"({"kind":"fax","orderId":"o"})"}});
  EXPECT_EQ(read_value<OrderClosePayload>(R"({"orderId":"o","x":1})"),
            "unknown field `x`, expected `orderId`");
}

// kind is the first of seventeen places and displayName the fourth; the others may be absent, and
// absent ones are not written.
TEST(CustomerRecords, FieldsNeedOnlyAKindAndAName) {
  // The array holding just the kind reports 3, since places two and three may be missing and
  // displayName may not. The kind is not limited to a list, as robot passes. vatPayer is text
  // despite its name, so "yes" reads and true does not. The row of letters has 18 values, one more
  // than the struct has places.
  expect_all(read_value<CustomerFields>,
             {{"{}", "missing field `kind`"},
              {R"({"kind":"company"})", "missing field `displayName`"},
              {R"({"kind":"robot","displayName":"R2","x":1})", R"({"displayName":"R2","kind":"robot"})"},
              {R"(["company"])", "invalid length 3, expected struct CustomerFields with 17 elements"},
              {"[]", "invalid length 0, expected struct CustomerFields with 17 elements"},
              {R"(["company",null,null,"Acme"])", R"({"displayName":"Acme","kind":"company"})"},
              {R"(["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q","r"])",
               "invalid length 18, expected fewer elements in array"},
              {R"({"kind":"company","displayName":"A","vatPayer":true})",
               "invalid type: boolean `true`, expected a string"},
              {R"({"kind":"company","displayName":"A","vatPayer":"yes","country":"GE"})",
               R"({"country":"GE","displayName":"A","kind":"company","vatPayer":"yes"})"}});
  // The id cannot be supplied when asking for a new customer; it appears in the created event
  // instead.
  expect_all(read_value<CustomerCreatePayload>,
             {{R"({"customerId":"c","fields":{"kind":"individual","displayName":"A"}})",
               "unknown field `customerId`, expected `fields`"}});
  // The misspelt field is reported, not the missing fields. Given by position, the nested customer
  // needs its first four places, with null for the two optional ones in between.
  expect_all(
      read_value<CustomerUpdatePayload>,
      {{R"({"customerId":"c","field":{}})", "unknown field `field`, expected `customerId` or `fields`"},
       {R"(["c",["individual",null,null,"A"]])",
        R"({"customerId":"c","fields":{"displayName":"A","kind":"individual"}})"},
       {R"(["c",["individual",null,null,"A"],1])", "invalid length 3, expected fewer elements in array"}});
  // The flag must be a JSON boolean; the string "true" is not converted.
  expect_all(
      read_value<CustomerArchivePayload>,
      {{R"({"customerId":"c","archived":"true"})", R"(invalid type: string "true", expected a boolean)"},
       {R"({"customerId":"c","archived":true,"x":1})",
        "unknown field `x`, expected `customerId` or `archived`"}});
  // False is written and not dropped, since without it the record would no longer say which way
  // the flag was set.
  EXPECT_EQ(read_value<CustomerArchivedPayload>(
                R"({"customerId":"c","archived":false,"archivedByStaffId":"s","x":1})"),
            R"({"archived":false,"archivedByStaffId":"s","customerId":"c"})");
  // Errors inside fields surface unchanged and without a path: the missing displayName reads the
  // same here as it does for CustomerFields alone.
  expect_all(read_value<CustomerCreatedPayload>,
             {{R"({"customerId":"c","fields":"x","createdByStaffId":"s"})",
               R"(invalid type: string "x", expected struct CustomerFields)"},
              {R"({"customerId":"c","fields":{"kind":"individual"},"createdByStaffId":"s"})",
               "missing field `displayName`"}});
  EXPECT_EQ(read_value<CustomerUpdatedPayload>(R"(["c",["individual",null,null,"A"]])"),
            "invalid length 2, expected struct CustomerUpdatedPayload with 3 elements");
}

// Assigning and clearing are strict as requests, and both of their events can carry a list of
// restamped lines.
TEST(CustomerRecords, AnOrdersStampReadsShortAndIsWrittenWithWhatItSays) {
  expect_all(read_value<OrderAssignCustomerPayload>,
             {{R"({"orderId":"o","customerId":"c","note":"x"})",
               "unknown field `note`, expected `orderId` or `customerId`"}});
  expect_all(read_value<OrderClearCustomerPayload>,
             {{R"({"orderId":"o","extra":1})", "unknown field `extra`, expected `orderId`"}});
  // The note is passed over, and the missing staff id is what gets reported. A customer id alone
  // gives 4, because the three places after it can be omitted and the staff id in place five
  // cannot. The vatBpNatural of 0 is written, since zero is not the same as absent.
  expect_all(read_value<OrderCustomerClearedPayload>,
             {{R"({"orderId":"o","customerId":"c","note":"x"})", "missing field `clearedByStaffId`"},
              {R"(["c"])", "invalid length 4, expected struct OrderCustomerClearedPayload with 5 elements"},
              {R"(["c",true,null,[["l",2000,0]],"s"])",
               R"({"clearedByStaffId":"s","customerId":"c","priceListReselected":true,)"
               R"("restampedLines":[{"orderItemId":"l","vatBp":2000,"vatBpNatural":0}]})"}});
  // Absent flags are read and written as false, while an absent restampedLines is left out; null
  // is refused for vatExempt and for the list. Two values report 3, as groupId may be missing and
  // displayName may not. Four report 11, because places five to eleven may be missing and the
  // staff id in place twelve may not.
  expect_all(
      read_value<OrderCustomerAssignedPayload>,
      {{R"({"customerId":"c","kind":"company","displayName":"Acme","assignedByStaffId":"s"})",
        R"({"assignedByStaffId":"s","customerId":"c","displayName":"Acme","kind":"company",)"
        R"("priceListReselected":false,"vatExempt":false})"},
       {R"({"customerId":"c","kind":"k","displayName":"A","assignedByStaffId":"s","vatExempt":null})",
        "invalid type: null, expected a boolean"},
       {R"({"customerId":"c","kind":"k","displayName":"A","assignedByStaffId":"s","restampedLines":null})",
        "invalid type: null, expected a sequence"},
       {R"({"customerId":"c","kind":"k","displayName":"A","assignedByStaffId":"s","restampedLines":["l"]})",
        R"(invalid type: string "l", expected struct RestampedLine)"},
       {R"(["c","k"])", "invalid length 3, expected struct OrderCustomerAssignedPayload with 12 elements"},
       {R"(["c","k",null,"A"])",
        "invalid length 11, expected struct OrderCustomerAssignedPayload with 12 elements"},
       {R"(["c","k","g","A",null,null,"123",true,true,null,[["l",0,1800]],"s"])",
        R"({"assignedByStaffId":"s","customerId":"c","displayName":"A","groupId":"g","idNumber":"123",)"
        R"("kind":"k","priceListReselected":true,"restampedLines":[{"orderItemId":"l","vatBp":0,)"
        R"("vatBpNatural":1800}],"vatExempt":true})"}});
  // An absent or null rate is left out of the output, which keeps "no rate stated" apart from the
  // rate of 0 in the cases above.
  expect_all(read_value<RestampedLine>, {{R"(["l"])", R"({"orderItemId":"l"})"},
                                         {R"({"orderItemId":"l","vatBp":null})", R"({"orderItemId":"l"})"}});
}

}  // namespace
}  // namespace tessaron
