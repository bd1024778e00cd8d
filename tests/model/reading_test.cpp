// The reading rules that the record files of this folder do not show with their own records.
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/catalog.h"
#include "model/check.h"
#include "model/external_item.h"
#include "model/external_order.h"
#include "model/pairing.h"
#include "support/support.h"

namespace tessaron {
namespace {

using test::Cases;
using test::read_value;

// Gives the refusal message, or "(read)" on success, so one string comparison covers both
// outcomes. The text becomes a JSON value first, and a repeated key no longer shows by the time
// the record is read.
template <class T>
std::string refusal(std::string_view text) {
  const auto record = json::from_value<T>(test::parsed(text));
  return record ? "(read)" : record.error().message;
}

// Reads the record straight from the text, so repeated keys, syntax faults and positions can
// appear in the message.
template <class T>
std::string text_refusal(std::string_view text) {
  const auto record = json::from_text<T>(text);
  return record ? "(read)" : record.error().message;
}

template <class T>
void expect_refusals(Cases cases) {
  // The input is added to the failure output because every row fails at this same line.
  for (const auto& [text, expected] : cases) EXPECT_EQ(refusal<T>(text), expected) << text;
}

TEST(PayloadReading, IntegersAreSigned64BitAndNeverConverted) {
  const auto qty = [](std::string_view number) {
    return refusal<CheckLineDraft>(fmt::format(R"({{"orderItemId":"l","qty":{}}})", number));
  };
  EXPECT_EQ(qty("-9223372036854775808"), "(read)");
  // One above the largest unsigned 64-bit integer, so it is held as floating point and the message
  // shows the rounded number, not the digits sent.
  EXPECT_EQ(qty("18446744073709551616"),
            "invalid type: floating point `1.8446744073709552e19`, expected i64");
  // An integer cannot keep the sign of a negative zero. The number is held as floating point and
  // refused for its type, though it equals 0.
  EXPECT_EQ(qty("-0"), "invalid type: floating point `-0.0`, expected i64");
  EXPECT_EQ(qty("true"), "invalid type: boolean `true`, expected i64");
  EXPECT_EQ(qty("{}"), "invalid type: map, expected i64");
}

TEST(PayloadReading, AStringFoundIsShownWithItsEscapes) {
  const auto shown = [](std::string_view string) {
    return refusal<CheckLineDraft>(fmt::format(R"({{"orderItemId":"l","qty":{}}})", string));
  };
  EXPECT_EQ(shown(R"("a\"b\\c")"), R"(invalid type: string "a\"b\\c", expected i64)");
  // Null, tab, return and newline have short escapes. Other control characters are written as
  // their hex code without leading zeros, so U+0001 ends in {1}.
  EXPECT_EQ(shown(R"("\u0000\t\r\n\u0001\u007f")"),
            R"(invalid type: string "\0\t\r\n\u{1}\u{7f}", expected i64)");
  // What does not print, or only joins the character before it, is written as its code.
  EXPECT_EQ(shown(R"("\u00a0e\u0301\u200b\u2028/é🍕")"),
            R"(invalid type: string "\u{a0}e\u{301}\u{200b}\u{2028}/é🍕", expected i64)");
}

TEST(PayloadReading, APairingRequestRefusesAKeyItDoesNotHave) {
  EXPECT_EQ(refusal<PairRequest>(R"({"code":"1","deviceName":"d","role":"kds","appVersion":"1","os":"x"})"),
            "unknown field `os`, expected one of `code`, `deviceName`, `role`, `appVersion`, `platform`");
}

TEST(PlatformReading, StrictCommandsAndLenientEvents) {
  // The key alpha is named although zeta is sent first, because a value's keys are examined in
  // byte order. The number 18446744073709551615 still counts as an integer and fails for its
  // value, while 15.0 fails for its type. A lead of -5 reads, so the reader sets no lower bound.
  expect_refusals<ExternalOrderSetPrepLeadPayload>({
      {"{}", "missing field `externalOrderId`"},
      {R"({"externalOrderId":"e"})", "missing field `prepLeadMinutes`"},
      {R"({"externalOrderId":"e","prepLeadMinutes":15,"note":"x"})",
       "unknown field `note`, expected `externalOrderId` or `prepLeadMinutes`"},
      {R"({"zeta":1,"alpha":2})", "unknown field `alpha`, expected `externalOrderId` or `prepLeadMinutes`"},
      {R"({"externalOrderId":"e","prepLeadMinutes":"15"})", R"(invalid type: string "15", expected i64)"},
      {R"({"externalOrderId":"e","prepLeadMinutes":15.0})",
       "invalid type: floating point `15.0`, expected i64"},
      {R"({"externalOrderId":"e","prepLeadMinutes":18446744073709551615})",
       "invalid value: integer `18446744073709551615`, expected i64"},
      {R"({"externalOrderId":"e","prepLeadMinutes":-5})", "(read)"},
      {R"(["e"])", "invalid length 1, expected struct ExternalOrderSetPrepLeadPayload with 2 elements"},
      {R"(["e",15,0])", "invalid length 3, expected fewer elements in array"},
      {"[]", "invalid length 0, expected struct ExternalOrderSetPrepLeadPayload with 2 elements"},
      {R"("e")", R"(invalid type: string "e", expected struct ExternalOrderSetPrepLeadPayload)"},
  });
  // The event passes over the same note key that the command refuses.
  EXPECT_EQ(refusal<ExternalOrderPrepLeadSetPayload>(
                R"({"externalOrderId":"e","prepLeadMinutes":15,"setByStaffId":"s","note":"x"})"),
            "(read)");
  // The places after the first may be left off, and what is missing is not written as null.
  EXPECT_EQ(read_value<ExternalOrderCourierAssignPayload>(R"(["e"])"), R"({"externalOrderId":"e"})");
}

TEST(PlatformReading, StoredTextIsMetInDocumentOrder) {
  EXPECT_EQ(text_refusal<ExternalOrderStateStamp>(R"({"state":"a","at":"t","state":"b"})"),
            "duplicate field `state` at line 1 column 29");
  // The same text reads here, since parsing has already folded the two state keys into one.
  EXPECT_EQ(refusal<ExternalOrderStateStamp>(R"({"state":"a","at":"t","state":"b"})"), "(read)");
  // The space at column 23 is accepted, and the second object is refused where it begins, column
  // 24.
  EXPECT_EQ(text_refusal<ExternalOrderStateStamp>(R"({"state":"a","at":"t"} {})"),
            "trailing characters at line 1 column 24");
  EXPECT_EQ(text_refusal<ExternalOrderStateStamp>(R"(["a","t","x"])"),
            "trailing characters at line 1 column 10");
  EXPECT_EQ(refusal<ExternalOrderStateStamp>(R"(["a","t","x"])"),
            "invalid length 3, expected fewer elements in array");
  // Whitespace alone is no document; the position is the last byte read.
  EXPECT_EQ(text_refusal<ExternalOrderStateStamp>("  "), "EOF while parsing a value at line 1 column 2");
}

TEST(DocumentReading, AKeyInAnotherCaseIsSkippedAndTheRequiredOneMissed) {
  EXPECT_EQ(refusal<CatalogItem>(R"({"Id":"tea","name":"Tea","priceMinor":250})"), "missing field `id`");
  // With id present, Id is just one more unknown key, skipped along with x and its nested content.
  EXPECT_EQ(refusal<CatalogItem>(R"({"id":"tea","name":"Tea","priceMinor":250,"Id":"x","x":[{"deep":[]}]})"),
            "(read)");
  // Skipping unknown keys does not extend to repeating a known one: the second id is refused at
  // its closing quote, column 14.
  EXPECT_EQ(text_refusal<CatalogItem>(R"({"id":"a","id":"b","name":"","priceMinor":1})"),
            "duplicate field `id` at line 1 column 14");
  EXPECT_EQ(refusal<CatalogItem>(R"({"id":"a","id":"b","name":"","priceMinor":1})"), "(read)");
}

}  // namespace
}  // namespace tessaron
