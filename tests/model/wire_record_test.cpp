/*
 * Checks how the wire records are read from JSON and written back. Each table pairs an input with
 * one expected text, which is either the record as rewritten or the error message, so successes
 * and refusals share a table. read_text parses raw text and its errors end in a line and column;
 * read_value_as_text goes through an already parsed value, so its errors carry no position. The
 * records differ in what they tolerate (unknown keys, short arrays, nulls), and the rows pin those
 * differences down.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/display.h"
#include "model/envelope.h"
#include "model/external_order.h"
#include "model/pairing.h"
#include "model/payment_settings.h"
#include "model/stream.h"
#include "model/tax_settings.h"
#include "support/support.h"

namespace tessaron {
namespace {

using test::Cases;
using test::expect_all;
using test::read_text;
using test::read_value_as_text;

// Already compact and in the record's own key order, so one constant serves as both input and
// expected output: a read and a write must return it byte for byte.
constexpr std::string_view envelope =
    R"({"commandId":"c1","type":"item.add","deviceId":"d1","staffId":"s1","issuedAt":"2026-10-07T19:42:05.123Z","payload":{"orderId":"o1"}})";

TEST(CommandEnvelope, IsWrittenWholeInItsOwnOrderWithAPayloadInKeyOrder) {
  // A record may also come as an array, matched by position, but then all six places are required.
  // Nothing checks the meaning of the strings: an empty commandId and an issuedAt of "yesterday"
  // pass. Unknown keys are dropped, and names are case-sensitive, so CommandId is just another
  // unknown key. Columns count from 1 to the last character consumed: in {"commandId":1} the 1 is
  // character 14, while a duplicate is reported at the end of the second key, before its value is
  // read.
  expect_all(
      read_text<Command>,
      {{envelope, envelope},
       {R"({"payload":{"qty":1,"catalogItemId":"x"},"note":[1],"issuedAt":"yesterday","staffId":"s","deviceId":"d","type":"t","commandId":""})",
        R"({"commandId":"","type":"t","deviceId":"d","staffId":"s","issuedAt":"yesterday","payload":{"catalogItemId":"x","qty":1}})"},
       {R"(["c","t","d","s","i",null])",
        R"({"commandId":"c","type":"t","deviceId":"d","staffId":"s","issuedAt":"i","payload":null})"},
       {R"(["c","t","d","s","i"])",
        "invalid length 5, expected struct Command with 6 elements at line 1 column 21"},
       {R"({"commandId":"c","deviceId":"d","issuedAt":"i","payload":1})",
        "missing field `type` at line 1 column 59"},
       {R"({"commandId":1})", "invalid type: integer `1`, expected a string at line 1 column 14"},
       {R"({"commandId":"a","commandId":"b"})", "duplicate field `commandId` at line 1 column 28"},
       {R"({"CommandId":"a"})", "missing field `commandId` at line 1 column 17"}});
  // A missing payload is an error even though the table above accepts an explicit null, so the two
  // must not be merged. An array that is too long can be counted here, because the whole value is
  // already in memory.
  expect_all(read_value_as_text<Command>,
             {{R"(["c","t","d","s","i",{},7])", "invalid length 7, expected fewer elements in array"},
              {R"({"commandId":"c","type":"t","deviceId":"d","staffId":"s","issuedAt":"i"})",
               "missing field `payload`"},
              {"[]", "invalid length 0, expected struct Command with 6 elements"},
              {"true", "invalid type: boolean `true`, expected struct Command"}});
}

TEST(EventEnvelope, HasTenKeysAndNamesAnOrderOnlyWhenItHasOne) {
  // order_id is left unset on purpose, so the first expectation covers the form without that key.
  Event event{.epoch = 1,
              .seq = 2,
              .event_id = "e",
              .command_id = "c",
              .type = "order.opened",
              .v = 1,
              .business_date = "2026-10-07",
              .payload = test::parsed(R"({"orderType":"dine_in","channel":"bar"})"),
              .created_at = "t"};
  // Direct text keeps the record's own key order and sorts only inside the payload: channel comes
  // before orderType although the input had them the other way round.
  EXPECT_EQ(
      json::to_text(event),
      R"({"epoch":1,"seq":2,"eventId":"e","commandId":"c","type":"order.opened","v":1,)"
      R"("businessDate":"2026-10-07","payload":{"channel":"bar","orderType":"dine_in"},"createdAt":"t"})");
  event.order_id = "o";
  // A value sorts its keys at every level, so epoch moves behind createdAt. With the order set,
  // orderId appears as the tenth key.
  EXPECT_EQ(
      json::to_value(event).dump(),
      R"({"businessDate":"2026-10-07","commandId":"c","createdAt":"t","epoch":1,"eventId":"e",)"
      R"("orderId":"o","payload":{"channel":"bar","orderType":"dine_in"},"seq":2,"type":"order.opened","v":1})");
}

TEST(Rejections, WriteTheirAbsentPartsAsNullAndReadThemMissing) {
  // Unlike an event's orderId, an absent permission or reason is still written, as null.
  EXPECT_EQ(json::to_value(Rejection{.code = RejectionCode::Invariant, .message = "m"}).dump(),
            R"({"code":"INVARIANT","message":"m","permission":null,"reason":null})");
  // The optional parts stand last, so an array may stop early: three elements fill code, message
  // and permission, and reason becomes null.
  expect_all(read_value_as_text<Rejection>,
             {{R"({"code":"STALE","message":"m"})",
               R"({"code":"STALE","message":"m","permission":null,"reason":null})"},
              {R"(["FORBIDDEN","m","order.write"])",
               R"({"code":"FORBIDDEN","message":"m","permission":"order.write","reason":null})"}});
}

TEST(StreamAndPairing, HelloToleratesMoreAndPairingRefusesIt) {
  // The first four places are required and the later ones may be left off: four elements pass and
  // three do not. Sequence numbers are signed integers, so -1 is read but 17.0 is refused even
  // though it is a whole number. Whitespace after the value is allowed, while a second value is
  // reported where it starts, at column 19.
  expect_all(
      read_text<ClientHello>,
      {{R"({"type":"hello","deviceId":"d","lastEpoch":0,"lastSeq":0,"staffId":null,"platform":"x"})",
        R"({"type":"hello","deviceId":"d","lastEpoch":0,"lastSeq":0,"appVersion":null,"model":null,"staffId":null})"},
       {R"(["hello","d",2,-1,null,null,"s"])",
        R"({"type":"hello","deviceId":"d","lastEpoch":2,"lastSeq":-1,"appVersion":null,"model":null,"staffId":"s"})"},
       {R"(["hello","d",2])",
        "invalid length 3, expected struct ClientHello with 8 elements at line 1 column 15"},
       {R"({"lastSeq":1,"deviceId":"d"})", "missing field `type` at line 1 column 28"},
       {R"({"type":"hello","deviceId":"d","lastEpoch":0,"lastSeq":17.0})",
        "invalid type: floating point `17.0`, expected i64 at line 1 column 59"},
       {R"({"type":"hello","staffId":5})",
        "invalid type: integer `5`, expected a string at line 1 column 27"},
       {"[\"hello\",\"d\",0,0]\r\n",
        R"({"type":"hello","deviceId":"d","lastEpoch":0,"lastSeq":0,"appVersion":null,"model":null,"staffId":null})"},
       {R"(["hello","d",0,0] [])", "trailing characters at line 1 column 19"}});
  // An unknown key fails as soon as it is read, at column 15 where "x" ends, before the missing
  // fields are noticed. The role is plain text at this level, so "chef" passes. An absent or null
  // platform is left out of the output rather than written as null.
  expect_all(
      read_text<PairRequest>,
      {{R"({"code":"123456","deviceName":"Bar","role":"chef","appVersion":"1.0"})",
        R"({"code":"123456","deviceName":"Bar","role":"chef","appVersion":"1.0"})"},
       {R"(["1","n","kds","1.0",null])", R"({"code":"1","deviceName":"n","role":"kds","appVersion":"1.0"})"},
       {R"({"code":"1","x":1})",
        "unknown field `x`, expected one of `code`, `deviceName`, `role`, `appVersion`, `platform` at line "
        "1 column 15"},
       {R"({"code":123456})", "invalid type: integer `123456`, expected a string at line 1 column 14"},
       {R"(["1","n","kds"])",
        "invalid length 3, expected struct PairRequest with 5 elements at line 1 column 15"}});
}

TEST(DisplayBodies, SayNothingByNullOrByLeavingItOut) {
  // An empty object means null, but an empty array is refused: by position, the one element has to
  // be there.
  expect_all(
      read_text<DisplayFocusBody>,
      {{"{}", R"({"orderId":null})"},
       {"[null]", R"({"orderId":null})"},
       {R"({"orderId":"o","deviceId":"d"})", R"({"orderId":"o"})"},
       {"[]", "invalid length 0, expected struct DisplayFocusBody with 1 element at line 1 column 2"}});
  // The presence body differs from the focus body in accepting an empty array as well.
  expect_all(read_text<PresenceBody>,
             {{"[]", R"({"staffId":null})"},
              {"{}", R"({"staffId":null})"},
              {R"({"staffId":"a","staffId":"b"})", "duplicate field `staffId` at line 1 column 24"}});
  // Here top is required and null does not stand in for it. Whole numbers are taken as floating
  // point and written back with a fraction, so 1 becomes 1.0.
  expect_all(read_text<DisplayScrollBody>,
             {{R"({"top":1})", R"({"top":1.0})"},
              {"[1.5]", R"({"top":1.5})"},
              {R"({"top":null})", "invalid type: null, expected f64 at line 1 column 11"},
              {"{}", "missing field `top` at line 1 column 2"}});
  // Only the first place is needed in the array form; the two viewport sizes may be left off. A
  // number inside quotes is not converted.
  expect_all(
      read_text<DisplayShowingBody>,
      {{"[null]", R"({"orderId":null,"viewportW":null,"viewportH":null})"},
       {R"(["o",1080,1920])", R"({"orderId":"o","viewportW":1080.0,"viewportH":1920.0})"},
       {R"({"viewportW":"1080"})", R"(invalid type: string "1080", expected f64 at line 1 column 19)"},
       {"[]", "invalid length 0, expected struct DisplayShowingBody with 3 elements at line 1 column 2"}});
}

TEST(SharedEnumerations, AreSpeltExactlyAsTheirListSays) {
  // A variant may be a plain string or an object with that one name as its key and null as its
  // value.
  expect_all(read_value_as_text<OrderKind>,
             {{"\"take_away\"", R"("take_away")"}, {R"({"delivery":null})", R"("delivery")"}});
  // The spelling differs between the lists: OrderKind has take_away where Channel has takeaway, so
  // a string valid for one can fail for the other. Case counts too.
  expect_all(read_value_as_text<Channel>,
             {{"\"take_away\"",
               "unknown variant `take_away`, expected one of `dine_in`, `takeaway`, `delivery`, "
               "`bar`, `other`"},
              {"\"Dine_In\"",
               "unknown variant `Dine_In`, expected one of `dine_in`, `takeaway`, `delivery`, `bar`, "
               "`other`"}});
  // The object form needs exactly one key, and its value must be null. The error joins two
  // variants with "or"; longer lists use "one of".
  expect_all(read_value_as_text<DiscountKind>,
             {{R"({"percent":null})", R"("percent")"},
              {R"({"percent":10})", "invalid type: integer `10`, expected unit"},
              {"\"percentage\"", "unknown variant `percentage`, expected `percent` or `amount`"},
              {"{}", "invalid value: map, expected map with a single key"},
              {"1", "invalid type: integer `1`, expected string or map"}});
  EXPECT_EQ(read_value_as_text<TicketState>("3"), "invalid type: integer `3`, expected string or map");
  EXPECT_EQ(read_text<TicketState>(R"({"ready":null})"), R"("ready")");
  EXPECT_EQ(
      read_text<AdjustReason>("\"stolen\""),
      "unknown variant `stolen`, expected one of `waste`, `breakage`, `theft`, `expired`, `correction`, "
      "`other` at line 1 column 8");
}

TEST(SmallRecords, ReadByTheirOwnRules) {
  // Approval is strict in both directions: neither a missing nor an extra field passes.
  expect_all(
      read_value_as_text<Approval>,
      {{R"({"staffId":"s1"})", "missing field `pinProof`"},
       {R"({"staffId":"s1","pinProof":"p","at":1})", "unknown field `at`, expected `staffId` or `pinProof`"},
       {R"(["s1"])", "invalid length 1, expected struct Approval with 2 elements"},
       {"null", "invalid type: null, expected struct Approval"}});
  expect_all(read_value_as_text<ExternalRemake>,
             {{R"(["o1"])", R"({"originalExternalId":"o1"})"},
              {R"({"originalExternalId":"o1","fault":"venue","extra":{}})",
               R"({"originalExternalId":"o1","fault":"venue"})"}});
  // Every part may be missing, and null counts as missing, so three different inputs are written
  // as {}. A part that is present must still have the right type.
  expect_all(read_value_as_text<ExternalDeliveryAddress>,
             {{"{}", "{}"},
              {"[]", "{}"},
              {R"({"noContact":null})", "{}"},
              {R"({"noContact":"yes"})", R"(invalid type: string "yes", expected a boolean)"}});
  expect_all(read_value_as_text<ExternalCoordinates>,
             {{R"({"lat":41,"lng":44.8})", R"({"lat":41.0,"lng":44.8})"},
              {R"({"lat":"41"})", R"(invalid type: string "41", expected f64)"}});
  // Defaults fill only what is missing. The start falls back to 1, but an explicit 0 is kept, as
  // reading applies no lower limit.
  expect_all(read_value_as_text<ReceiptNumbering>,
             {{"{}", R"({"mode":"","start":1,"prefix":""})"},
              {"[]", R"({"mode":"","start":1,"prefix":""})"},
              {R"({"start":0})", R"({"mode":"","start":0,"prefix":""})"}});
  // Only basis is required. The absent parts are written as null here, unlike the remake and
  // address records above, which omit them.
  expect_all(read_value_as_text<SurchargeDef>,
             {{R"({"label":"fee"})", "missing field `basis`"},
              {R"(["percent"])",
               R"({"basis":"percent","percentBp":null,"amountMinor":null,"label":null,"gate":null})"}});
}

TEST(LegalEntity, ReadsOnlyTheFlag) {
  // Everything but vatPayer is skipped, nested objects included. An absent flag stays null, which
  // keeps "not stated" apart from false. A duplicate is refused even when both values agree. In
  // the array form the reader stops after its one field, so a second element is reported as
  // trailing characters.
  expect_all(
      read_text<Legal>,
      {{R"({"name":"Corner Café","address":{"city":"Tbilisi"},"vatPayer":false})", R"({"vatPayer":false})"},
       {"{}", R"({"vatPayer":null})"},
       {"[]", R"({"vatPayer":null})"},
       {"[true, 1]", "trailing characters at line 1 column 8"},
       {R"({"vatPayer":"false"})", R"(invalid type: string "false", expected a boolean at line 1 column 19)"},
       {R"({"vatPayer":true,"vatPayer":true})", "duplicate field `vatPayer` at line 1 column 27"}});
}

}  // namespace
}  // namespace tessaron
