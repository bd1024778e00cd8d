/*
 * Runs JSON through the readers of a received order and the records nested in it, and compares the
 * record written back, or the error message, with an exact text. Each table row pairs a reader
 * with its input and the expected result: `read` goes through a parsed JSON value, while
 * `read_text` works from the text itself. The two part ways where a parsed value has already lost
 * something, such as a repeated key or a position. Order inputs come largely from `order_with` and
 * `order_array`, and the matching results from `order_read_as`, so a new order key may touch all
 * three helpers.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/external_order.h"
#include "support/support.h"

/// An order from a delivery platform as the bridge hands it over, and the records it nests: read from the
/// command's payload, and read back from the text that the order's row keeps.
namespace tessaron {
namespace {

// Held as a function pointer, so that a row can name `read_text<T>` in the same place as `read<T>`
// below. Its syntax errors carry a line and column: `{"city":"a","city":"b"}` is refused at column
// 18, the closing quote of the second key.
template <class T>
constexpr auto* read_text = &test::read_text<T>;
using test::expect_cases;

/// What the payload reads as, written back as the system writes it, or why it does not read.
template <class T>
std::string read(std::string_view text) {
  // Two steps: the text becomes a JSON value, and the value becomes a `T`. A key given twice has
  // shrunk to its last value before the second step, so `read` reports no duplicate, and its
  // messages carry no line or column.
  const auto record = json::from_value<T>(test::parsed(text));
  return record ? json::to_text(*record) : record.error().message;
}

// The tail of the message for an unknown key, in the record's own key order. Counted from zero,
// the same order gives the places in the array form: `items` is at 20, `totalMinor` at 22 and
// `promotions` at 25. A key added, renamed or moved changes this text, and one added or moved also
// shifts the elements in `order_array`.
constexpr std::string_view order_keys =
    "one of `externalOrderId`, `platform`, `bridgeVenueId`, `displayCode`, `brand`, `orderType`, `channel`, "
    "`acceptDeadline`, `isPreOrder`, `scheduledFor`, `readyBy`, `paymentType`, `customerName`, "
    "`customerPhone`, `customerNote`, `deliveredBy`, `deliveryAddress`, `platformBrand`, `isTest`, `remake`, "
    "`items`, `currency`, `totalMinor`, `itemsTotalMinor`, `feesMinor`, `promotions`";

/// The seven keys that an order cannot do without, with `more` put in their midst.
std::string order_with(std::string_view more) {
  // `more` lands right after the value of `totalMinor`, so it is either empty or starts with a
  // comma. It may repeat one of the seven keys: under `read` the later value wins, which is how a
  // row gives the order a total of -1 or a null `items`. The doubled braces are fmt's escape for
  // single ones.
  return fmt::format(
      R"({{"externalOrderId":"o","platform":"bikes","orderType":"delivery","channel":"delivery",)"
      R"("paymentType":"prepaid","items":[],"totalMinor":0{}}})",
      more);
}

/// The same order in the array form, cut after `elements` elements.
std::string order_array(std::size_t elements) {
  // One entry for each place in key order, then a 27th that belongs to no key and serves the
  // overlong case. `elements` must not exceed 27, because `all[index]` does no bounds check. The
  // total is 7 here, against 0 in `order_with`.
  const std::vector<std::string_view> all = {
      R"("o")", R"("bikes")", "null", "null", "null",         R"("delivery")", R"("delivery")",
      "null",   "false",      "null", "null", R"("prepaid")", "null",          "null",
      "null",   "null",       "null", "null", "null",         "null",          "[]",
      "null",   "7",          "null", "null", "[]",           "null"};
  std::string text = "[";
  // The comma goes before each element except the first, so 0 gives `[]` and 2 gives
  // `["o","bikes"]`.
  for (std::size_t index = 0; index < elements; ++index)
    fmt::format_to(std::back_inserter(text), "{}{}", index ? "," : "", all[index]);
  return text + "]";
}

/// How the order with only those seven is written, ending in `tail`.
std::string order_read_as(std::string_view tail) {
  // `isPreOrder` stands here although `order_with` does not send it: a missing flag reads as false
  // and is then written out, whereas absent optional keys stay unwritten. `tail` starts with
  // `totalMinor`, needs no leading comma, and also takes the keys that come after it, as in
  // `"totalMinor":0,"promotions":[]`.
  return fmt::format(
      R"({{"externalOrderId":"o","platform":"bikes","orderType":"delivery","channel":"delivery",)"
      R"("isPreOrder":false,"paymentType":"prepaid","items":[],{}}})",
      tail);
}

// The expected result for rows whose additions leave no trace, such as explicit nulls for `isTest`
// and `deliveryAddress`.
const std::string minimal_order = order_read_as(R"("totalMinor":0)");

// When several keys are missing, the first in key order is named: the input without `channel` and
// `items` is refused for `channel`. Null counts as absence for an optional key, but `isPreOrder`
// and `items` refuse it. The flag may be left out, yet once present it has to be a boolean.
TEST(ReceivedPlatformOrder, NeedsSevenKeysAndRefusesAnyItDoesNotKnow) {
  // The two spellings of takeaway are not interchangeable: `orderType` reads `take_away`,
  // `channel` reads `takeaway` and refuses the other. Amounts must be JSON integers, so 1250.0 is
  // refused although it is a whole number, while -1 passes because reading sets no lower bound at
  // zero. A nested record of the wrong type is reported under that record's name, not under its
  // key.
  expect_cases({
      {read<ExternalOrderReceivePayload>, order_with(""), minimal_order},
      {read<ExternalOrderReceivePayload>, "{}", "missing field `externalOrderId`"},
      {read<ExternalOrderReceivePayload>,
       R"({"externalOrderId":"o","platform":"p","orderType":"delivery","channel":"delivery","items":[],
           "totalMinor":1})",
       "missing field `paymentType`"},
      {read<ExternalOrderReceivePayload>,
       R"({"externalOrderId":"o","platform":"p","orderType":"delivery","paymentType":"x","totalMinor":1})",
       "missing field `channel`"},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"source":"app")"),
       fmt::format("unknown field `source`, expected {}", order_keys)},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"isPreOrder":null)"),
       "invalid type: null, expected a boolean"},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"isTest":null,"deliveryAddress":null)"),
       minimal_order},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"items":null)"),
       "invalid type: null, expected a sequence"},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"totalMinor":1250.0)"),
       "invalid type: floating point `1250.0`, expected i64"},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"totalMinor":-1,"feesMinor":null)"),
       order_read_as(R"("totalMinor":-1)")},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"orderType":"take_away","channel":"takeaway")"),
       R"({"externalOrderId":"o","platform":"bikes","orderType":"take_away","channel":"takeaway",)"
       R"("isPreOrder":false,"paymentType":"prepaid","items":[],"totalMinor":0})"},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"channel":"take_away")"),
       "unknown variant `take_away`, expected one of `dine_in`, `takeaway`, `delivery`, `bar`, `other`"},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"deliveryAddress":true)"),
       "invalid type: boolean `true`, expected struct ExternalDeliveryAddress"},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"remake":"o-1")"),
       R"(invalid type: string "o-1", expected struct ExternalRemake)"},
      {read<ExternalOrderReceivePayload>, "null",
       "invalid type: null, expected struct ExternalOrderReceivePayload"},
  });
}

// An absent key, a null and an empty list have to survive reading and writing as three different
// things. If null were folded into absence, as it is for `isTest`, the first row would lose its
// `"promotions":null`.
TEST(ReceivedPlatformOrder, KeepsThreeAnswersAboutItsPromotionsApart) {
  expect_cases({
      {read<ExternalOrderReceivePayload>, order_with(R"(,"promotions":null)"),
       order_read_as(R"("totalMinor":0,"promotions":null)")},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"promotions":[])"),
       order_read_as(R"("totalMinor":0,"promotions":[])")},
      {read<ExternalOrderReceivePayload>, order_with(R"(,"promotions":{})"),
       "invalid type: map, expected a sequence"},
  });
  // The third answer, no key at all, is checked on the member itself, which must test as empty.
  EXPECT_FALSE(
      json::from_value<ExternalOrderReceivePayload>(test::parsed(order_with(""))).value().promotions);
}

// The number in a length error is the place, counted from zero, of the first required element that
// was not found, which need not be the array's length. With 2 elements the optional places 2 to 4
// are passed over and `orderType` at 5 is missing, so the message says 5. With 21, `currency` at
// 21 is passed over and `totalMinor` at 22 is missing, so it says 22.
TEST(ReceivedPlatformOrder, ReadsAsAnArrayUpToItsLastRequiredElement) {
  // An array of 23 ends exactly at `totalMinor`, and the optional places after it read as absent.
  // For one element too many the two readers answer differently: the parsed value gives its full
  // length, 27, while the text reader stops at column 145, where the 27th element begins.
  expect_cases({
      {read<ExternalOrderReceivePayload>, order_array(26),
       order_read_as(R"("totalMinor":7,"promotions":[])")},
      {read<ExternalOrderReceivePayload>, order_array(23), order_read_as(R"("totalMinor":7)")},
      {read<ExternalOrderReceivePayload>, order_array(2),
       "invalid length 5, expected struct ExternalOrderReceivePayload with 26 elements"},
      {read<ExternalOrderReceivePayload>, order_array(21),
       "invalid length 22, expected struct ExternalOrderReceivePayload with 26 elements"},
      {read<ExternalOrderReceivePayload>, order_array(27),
       "invalid length 27, expected fewer elements in array"},
      {read<ExternalOrderReceivePayload>, "[]",
       "invalid length 0, expected struct ExternalOrderReceivePayload with 26 elements"},
      {read_text<ExternalOrderReceivePayload>, order_array(27), "trailing characters at line 1 column 145"},
  });
}

TEST(ReceivedPlatformOrder, ReadsBackFromItsStoredTextRedactedOrNot) {
  // It has no `isPreOrder`, so reading must supply false and writing it back adds the key. The
  // text is 158 characters long, which is why an extra brace is reported at column 159.
  const std::string redacted =
      R"({"externalOrderId":"o","platform":"bikes","orderType":"delivery","channel":"delivery",)"
      R"("paymentType":"prepaid","deliveredBy":"venue","items":[],"totalMinor":0})";
  // The repeated `items` is refused at the end of the second key, column 118, although both lists
  // are empty and equal. Spaces, newlines and tabs after the closing brace are accepted, and must
  // give the same result as the text without them.
  expect_cases({
      {read_text<ExternalOrderReceivePayload>, redacted,
       R"({"externalOrderId":"o","platform":"bikes","orderType":"delivery","channel":"delivery",)"
       R"("isPreOrder":false,"paymentType":"prepaid","deliveredBy":"venue","items":[],"totalMinor":0})"},
      {read_text<ExternalOrderReceivePayload>,
       R"({"externalOrderId":"o","platform":"p","orderType":"delivery","channel":"delivery",)"
       R"("paymentType":"x","items":[],"items":[],"totalMinor":0})",
       "duplicate field `items` at line 1 column 118"},
      {read_text<ExternalOrderReceivePayload>, redacted + "}", "trailing characters at line 1 column 159"},
      {read_text<ExternalOrderReceivePayload>, redacted + " \n\t",
       read_text<ExternalOrderReceivePayload>(redacted)},
  });
}

// Unlike the order around it, a line skips keys it does not know, such as `colour`. The required
// four are `externalId`, `name`, `qty` and `unitPriceMinor`. `modifiers` may be missing, which
// reads as an empty list and is written as `[]`, but it may not be null.
TEST(PlatformOrderLines, NeedFourKeysAndPassOverOthers) {
  constexpr std::string_view bare =
      R"({"externalId":"l","name":"Tea","qty":1,"unitPriceMinor":5,"modifiers":[]})";
  // Negative quantities and prices are read as they are, while fractions and quoted numbers are
  // refused. An error inside a nested record comes up with no path: the second modifier's missing
  // `name` reads just like a missing `name` of the line. In the array form `name`, `qty` and
  // `unitPriceMinor` sit at places 3, 4 and 5, so `["l"]` fails with length 3 and six elements are
  // enough.
  expect_cases({
      {read<ExternalItem>, R"({"externalId":"l","name":"Tea","qty":1,"unitPriceMinor":5,"colour":"red"})",
       std::string(bare)},
      {read<ExternalItem>, R"({"externalId":"l","name":"Tea","qty":1})", "missing field `unitPriceMinor`"},
      {read<ExternalItem>, R"({"qty":1,"unitPriceMinor":5})", "missing field `externalId`"},
      {read<ExternalItem>, R"({"externalId":"l","name":"Tea","qty":1,"unitPriceMinor":5,"modifiers":null})",
       "invalid type: null, expected a sequence"},
      {read<ExternalItem>,
       R"({"externalId":"l","name":"Tea","qty":-1,"unitPriceMinor":-50,"catalogItemId":null,"brand":null,)"
       R"("note":null,"measure":null,"modifiers":[]})",
       R"({"externalId":"l","name":"Tea","qty":-1,"unitPriceMinor":-50,"modifiers":[]})"},
      {read<ExternalItem>, R"({"externalId":"l","name":"Tea","qty":1.5,"unitPriceMinor":5})",
       "invalid type: floating point `1.5`, expected i64"},
      {read<ExternalItem>, R"({"externalId":"l","name":"Tea","qty":"1","unitPriceMinor":5})",
       R"(invalid type: string "1", expected i64)"},
      {read<ExternalItem>, R"({"externalId":null,"name":"Tea","qty":1,"unitPriceMinor":5})",
       "invalid type: null, expected a string"},
      {read<ExternalItem>,
       R"({"externalId":"l","name":"Salt","qty":1,"unitPriceMinor":5,"measure":{"quantityMilli":1500,"unit":"kg"}})",
       R"({"externalId":"l","name":"Salt","qty":1,"unitPriceMinor":5,"measure":{"quantityMilli":1500,"unit":"kg"},)"
       R"("modifiers":[]})"},
      {read<ExternalItem>,
       R"({"externalId":"l","name":"Salt","qty":1,"unitPriceMinor":5,"measure":{"quantityMilli":1}})",
       "missing field `unit`"},
      {read<ExternalItem>, R"({"externalId":"l","name":"Salt","qty":1,"unitPriceMinor":5,"measure":{}})",
       "missing field `quantityMilli`"},
      {read<ExternalItem>, R"({"externalId":"l","name":"Salt","qty":1,"unitPriceMinor":5,"measure":5})",
       "invalid type: integer `5`, expected struct ExternalItemMeasure"},
      {read<ExternalItem>,
       R"({"externalId":"l","name":"Tea","qty":1,"unitPriceMinor":5,"modifiers":[{"name":"Milk"},{"priceDeltaMinor":5}]})",
       "missing field `name`"},
      {read<ExternalItem>, R"(["l"])", "invalid length 3, expected struct ExternalItem with 11 elements"},
      {read<ExternalItem>, R"(["l",null,null,"Tea"])",
       "invalid length 4, expected struct ExternalItem with 11 elements"},
      {read<ExternalItem>, R"(["l",null,null,"Tea",1])",
       "invalid length 5, expected struct ExternalItem with 11 elements"},
      {read<ExternalItem>, "[]", "invalid length 0, expected struct ExternalItem with 11 elements"},
      {read<ExternalItem>, R"(["l",null,null,"Tea",1,5])", std::string(bare)},
      {read<ExternalItem>, R"(["l",null,null,"Tea",1,5,null,null,null,[],null,0])",
       "invalid length 12, expected fewer elements in array"},
      {read_text<ExternalItem>, R"({"externalId":"l","name":"Tea","name":"Tea"})",
       "duplicate field `name` at line 1 column 37"},
      {read<ExternalItem>, "7", "invalid type: integer `7`, expected struct ExternalItem"},
  });
}

// A measure needs both of its values, a modifier needs just its name. The two modifier prices
// treat null differently: `priceDeltaMinor` falls back to 0 when missing but refuses null, while
// `priceDeltaOriginalMinor` takes null as absent and is then not written.
TEST(PlatformOrderLines, MeasuresAndModifiersReadByTheirOwnRules) {
  expect_cases({
      {read<ExternalItemMeasure>, "[1]",
       "invalid length 1, expected struct ExternalItemMeasure with 2 elements"},
      {read<ExternalItemMeasure>, "[]",
       "invalid length 0, expected struct ExternalItemMeasure with 2 elements"},
      {read<ExternalItemMeasure>, R"([500,"g"])", R"({"quantityMilli":500,"unit":"g"})"},
      {read<ExternalItemModifier>, R"({"name":"Milk"})", R"({"name":"Milk","priceDeltaMinor":0})"},
      {read<ExternalItemModifier>, R"({"name":"Milk","priceDeltaMinor":null})",
       "invalid type: null, expected i64"},
      {read<ExternalItemModifier>, R"({"name":"Milk","priceDeltaOriginalMinor":null})",
       R"({"name":"Milk","priceDeltaMinor":0})"},
      {read<ExternalItemModifier>, R"(["Milk"])", R"({"name":"Milk","priceDeltaMinor":0})"},
      {read<ExternalItemModifier>, "[]",
       "invalid length 0, expected struct ExternalItemModifier with 4 elements"},
      {read<ExternalItemModifier>, R"(["Milk",5,6,7,8])",
       "invalid length 5, expected fewer elements in array"},
  });
}

// With no required key, `{}` and `[]` both read as an empty address. Values that look empty are
// still kept apart from absence: `"noContact":false` and `"city":""` are written back, whereas a
// null `noContact` disappears. Keys match by exact spelling, so `Postcode` is skipped like any
// unknown key.
TEST(DeliveryAddress, HoldsWhatThePlatformSentAndNothingIsRequired) {
  // Once `coordinates` is present and not null, it needs both `lat` and `lng`. Integers widen to
  // floating point, so 41 is written back as 41.0, but strings and booleans are not converted. In
  // the array form the coordinates sit at place 12 of 15 and may themselves be an array or an
  // object. Sixteen elements are too many, and the text reader reports column 77, where the
  // sixteenth begins.
  expect_cases({
      {read<ExternalDeliveryAddress>, "{}", "{}"},
      {read<ExternalDeliveryAddress>, "[]", "{}"},
      {read<ExternalDeliveryAddress>, R"({"noContact":true})", R"({"noContact":true})"},
      {read<ExternalDeliveryAddress>, R"({"noContact":false})", R"({"noContact":false})"},
      {read<ExternalDeliveryAddress>, R"({"noContact":null})", "{}"},
      {read<ExternalDeliveryAddress>, R"({"noContact":1})", "invalid type: integer `1`, expected a boolean"},
      {read<ExternalDeliveryAddress>, R"({"noContact":"true"})",
       R"(invalid type: string "true", expected a boolean)"},
      {read<ExternalDeliveryAddress>, R"({"city":12})", "invalid type: integer `12`, expected a string"},
      {read<ExternalDeliveryAddress>, R"({"city":""})", R"({"city":""})"},
      {read<ExternalDeliveryAddress>, R"({"zip":"0105","Postcode":"0105"})", "{}"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":null})", "{}"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":{"lat":41,"lng":-44.5}})",
       R"({"coordinates":{"lat":41.0,"lng":-44.5}})"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":[41.5,44]})",
       R"({"coordinates":{"lat":41.5,"lng":44.0}})"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":{}})", "missing field `lat`"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":{"lng":44.8}})", "missing field `lat`"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":{"lat":41.7}})", "missing field `lng`"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":{"lat":"41.7","lng":44.8}})",
       R"(invalid type: string "41.7", expected f64)"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":{"lat":true,"lng":44.8}})",
       "invalid type: boolean `true`, expected f64"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":5})",
       "invalid type: integer `5`, expected struct ExternalCoordinates"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":[41.7]})",
       "invalid length 1, expected struct ExternalCoordinates with 2 elements"},
      {read<ExternalDeliveryAddress>, R"({"coordinates":[41.7,44.8,0]})",
       "invalid length 3, expected fewer elements in array"},
      {read<ExternalDeliveryAddress>, R"(["Rustaveli 1"])", R"({"formatted":"Rustaveli 1"})"},
      {read<ExternalDeliveryAddress>,
       R"([null,null,null,null,null,null,null,null,null,null,null,null,[1,2],null,null])",
       R"({"coordinates":{"lat":1.0,"lng":2.0}})"},
      {read<ExternalDeliveryAddress>,
       R"([null,null,null,null,null,null,null,null,null,null,null,null,{"lat":1,"lng":2},null,null])",
       R"({"coordinates":{"lat":1.0,"lng":2.0}})"},
      {read<ExternalDeliveryAddress>,
       R"([null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null])",
       "invalid length 16, expected fewer elements in array"},
      {read_text<ExternalDeliveryAddress>,
       R"([null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null])",
       "trailing characters at line 1 column 77"},
      {read_text<ExternalDeliveryAddress>, R"({"city":"a","city":"b"})",
       "duplicate field `city` at line 1 column 18"},
  });
}

// Promotions require nothing, a platform brand requires its `key`, and a remake requires
// `originalExternalId`.
TEST(PromotionsBrandsAndRemakes, ReadWhatTheyKnowAndSkipTheRest) {
  // `type` and `fault` are carried as plain text: `STRIKETHROUGH`, `discount` and `kitchen` come
  // back unchanged. A promotion's `id` is unknown to the record and is dropped on writing. A
  // discount may be negative, but it must be an integer. Arrays may stop after the last required
  // element, so `["TB_KW"]` is a whole brand, while a fifth promotion element or a third remake
  // element is refused.
  expect_cases({
      {read<ExternalOrderPromotion>, "{}", "{}"},
      {read<ExternalOrderPromotion>, "[]", "{}"},
      {read<ExternalOrderPromotion>, R"({"name":"Summer","type":"STRIKETHROUGH"})",
       R"({"name":"Summer","type":"STRIKETHROUGH"})"},
      {read<ExternalOrderPromotion>, R"({"discountMinor":-250})", R"({"discountMinor":-250})"},
      {read<ExternalOrderPromotion>, R"({"discountMinor":2.5})",
       "invalid type: floating point `2.5`, expected i64"},
      {read<ExternalOrderPromotion>, R"({"discountMinor":"250"})",
       R"(invalid type: string "250", expected i64)"},
      {read<ExternalOrderPromotion>, R"({"name":5})", "invalid type: integer `5`, expected a string"},
      {read<ExternalOrderPromotion>, R"({"name":null,"discountMinor":null})", "{}"},
      {read<ExternalOrderPromotion>, R"({"id":"c-1","name":"Summer"})", R"({"name":"Summer"})"},
      {read<ExternalOrderPromotion>, R"(["Summer","discount",300])",
       R"({"name":"Summer","type":"discount","discountMinor":300})"},
      {read<ExternalOrderPromotion>, R"(["Summer","discount",300,100,0])",
       "invalid length 5, expected fewer elements in array"},
      {read<ExternalPlatformBrand>, "{}", "missing field `key`"},
      {read<ExternalPlatformBrand>, R"({"key":"TB_KW"})", R"({"key":"TB_KW"})"},
      {read<ExternalPlatformBrand>, R"(["TB_KW"])", R"({"key":"TB_KW"})"},
      {read<ExternalPlatformBrand>, R"({"key":null})", "invalid type: null, expected a string"},
      {read<ExternalPlatformBrand>, "[]",
       "invalid length 0, expected struct ExternalPlatformBrand with 2 elements"},
      {read<ExternalRemake>, R"({"fault":"venue"})", "missing field `originalExternalId`"},
      {read<ExternalRemake>, R"({"originalExternalId":"o-1","fault":"kitchen"})",
       R"({"originalExternalId":"o-1","fault":"kitchen"})"},
      {read<ExternalRemake>, R"(["o-1"])", R"({"originalExternalId":"o-1"})"},
      {read<ExternalRemake>, R"(["o-1","venue",true])", "invalid length 3, expected fewer elements in array"},
      {read<ExternalRemake>, "[]", "invalid length 0, expected struct ExternalRemake with 2 elements"},
  });
}

}  // namespace
}  // namespace tessaron
