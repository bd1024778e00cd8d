/*
 * Reads settings documents and catalog items from JSON and compares the outcome with a literal,
 * which is either the record written back with its defaults filled in or "refused: " and the
 * reason. `from_text` and `from_value` do the reading for one record type each, and `Case` rows
 * carry them as function pointers, so `expect_cases` can run records of different types from one
 * table. The nested parts of a catalog item are checked one key at a time through a local helper
 * instead.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/catalog.h"
#include "model/payment_settings.h"
#include "model/price_settings.h"
#include "model/staff_role.h"
#include "model/station_settings.h"
#include "model/tax_settings.h"
#include "support/support.h"

/// The settings documents and catalog items as the venue stores them. A change to one of their declarations
/// changes what a stored document means, so each presence rule and each array form is pinned here.
namespace tessaron {
namespace {

/// The record as read from `text`, written back whole; or the refusal without its position.
template <class T>
std::string from_text(std::string_view text) {
  const auto record = json::from_text<T>(text);
  // A refusal read from text may end in its position, which would tie each row to the exact
  // spacing of its input. When the message has no " at line", `find` gives `npos` and `substr`
  // keeps the whole message. The prefix keeps a refusal from being mistaken for a written record.
  if (!record) return "refused: " + record.error().message.substr(0, record.error().message.find(" at line"));
  return json::to_text(*record);
}

/// The same, read from the parsed value, as the catalog index reads a menu's items.
template <class T>
std::string from_value(std::string_view text) {
  // Nothing is cut from the message here, so a position appearing in it would fail the rows that
  // use this reader.
  const auto record = json::from_value<T>(test::parsed(text));
  return record ? json::to_text(*record) : "refused: " + record.error().message;
}

// One row of a table: how to read, what to read and what must come out. A plain function pointer
// is enough because the record type is already fixed by the template argument, as in
// `from_text<TaxRate>`.
struct Case {
  std::string (*read)(std::string_view);
  const char* text;
  const char* outcome;
};

void expect_cases(std::initializer_list<Case> cases) {
  // `read` returns a `std::string`, so this compares characters with the literal and not two
  // pointers.
  for (const auto& [read, text, outcome] : cases) EXPECT_EQ(read(text), outcome) << text;
}

// `priceTetri` is a second name for `priceMinor`: 250 under the first is written back under the
// second, and giving both counts as a duplicate even when the values agree. A default stands in
// for an absent member only, so a missing `inStock` reads as true while a null one is refused.
TEST(CatalogItemDocument, KeepsItsPresenceRulesAndArrayForms) {
  expect_cases({
      {from_text<CatalogItem>, R"({"id":"tea","name":{"en":"Tea"},"priceTetri":250})",
       R"({"id":"tea","name":{"en":"Tea"},"priceMinor":250,"inStock":true,"taxRate":null,"barcodes":[],)"
       R"("modifications":[],"stockComponents":[],"packagingClass":null,"soldBy":null,"priceBasis":null,)"
       R"("minimumAge":null,"active":null})"},
      {from_text<CatalogItem>, R"({"id":"a","name":"A","priceTetri":5,"priceMinor":5})",
       "refused: duplicate field `priceMinor`"},
      {from_value<CatalogItem>, R"({"id":"a","name":"A","priceTetri":5,"priceMinor":5})",
       "refused: duplicate field `priceMinor`"},
      {from_text<CatalogItem>, R"({"id":"a","name":"A","priceMinor":1,"inStock":null})",
       "refused: invalid type: null, expected a boolean"},
      {from_text<CatalogItem>, R"({"id":"a","name":"A","priceMinor":"1250"})",
       R"(refused: invalid type: string "1250", expected i64)"},
  });
}

TEST(CatalogItemDocument, ReadsItsBarcodesGroupsAndComponentsStrictly) {
  // `fmt` turns doubled braces into single ones, so only the inner pair is a placeholder. The
  // result is a minimal valid item plus the one member under test, which means a refusal comes
  // from that member.
  const auto item_with = [](std::string_view member) {
    return fmt::format(R"({{"id":"a","name":"A","priceMinor":1,{}}})", member);
  };
  // Gives a single member of the item as it is written back, or the refusal trimmed in the same
  // way as in `from_text`. It keeps the rows below free of the item's other defaults.
  const auto part_of = [&](std::string_view member, std::string_view key) {
    const auto item = json::from_text<CatalogItem>(item_with(member));
    if (!item) return "refused: " + item.error().message.substr(0, item.error().message.find(" at line"));
    return json::to_value(*item)[key].dump();  // keys in byte order
  };
  // A barcode keeps the form it came in: a bare string stays a string, and an object stays an
  // object, with a missing `kind` written as null.
  EXPECT_EQ(part_of(R"("barcodes":["4006",{"code":"7","kind":"gtin"},{"code":"8"}])", "barcodes"),
            R"(["4006",{"code":"7","kind":"gtin"},{"code":"8","kind":null}])");
  // A number, an array, an object without `code` and a null fit neither form. The message is the
  // same for all four, as it names the type and not the reason.
  for (const auto* barcodes : {"[4006]", R"([["4006"]])", R"([{"kind":"gtin"}])", "[null]"}) {
    EXPECT_EQ(part_of(fmt::format(R"("barcodes":{})", barcodes), "barcodes"),
              "refused: data did not match any variant of untagged enum Barcode")
        << barcodes;
  }
  // Options also read by position, slug and then price change, so `["p",-20]` becomes an option
  // with a delta of -20. What is left out of an option or a group is filled in: 0 for the delta,
  // [] for the lists and "" for the type.
  EXPECT_EQ(part_of(R"("modifications":[{"slug":"m","options":[{"slug":"o"},["p",-20]]}])", "modifications"),
            R"([{"defaults":[],"options":[{"priceDeltaMinor":0,"slug":"o","stockComponents":[]},)"
            R"({"priceDeltaMinor":-20,"slug":"p","stockComponents":[]}],"slug":"m","type":""}])");
  EXPECT_EQ(part_of(R"("modifications":[{"slug":"m"}])", "modifications"),
            "refused: missing field `options`");
  EXPECT_EQ(part_of(R"("stockComponents":[{"per":2}])", "stockComponents"), "refused: missing field `unit`");
}

TEST(PaymentDocuments, KeepTheirPresenceRulesAndArrayForms) {
  // The records differ in what they insist on. `CashRounding` reads from an empty object as
  // disabled with an increment of 0, whereas `PaymentMethodDef` needs at least its id. A fault in
  // a nested record refuses the outer one, as the gate without `totalMinor` does to its surcharge.
  expect_cases({
      {from_text<ChargeDef>,
       R"({"id":"svc","label":"Service","basis":"percent","percentBp":1000,"channels":["dine_in"]})",
       R"({"id":"svc","label":"Service","kind":null,"basis":"percent","percentBp":1000,"amountMinor":null,)"
       R"("appliesToFixedCharges":null,"channels":["dine_in"],"removalRequiresApproval":null})"},
      {from_text<ChargeDef>, R"({"id":"a","label":"b","basis":"percent","channels":null})",
       "refused: invalid type: null, expected a sequence"},
      {from_text<ChargeDef>, R"(["a","b",null])",
       "refused: invalid length 3, expected struct ChargeDef with 9 elements"},
      {from_text<PaymentMethodDef>, R"({"id":"card"})",
       R"({"id":"card","label":"","kind":"","surcharge":null})"},
      {from_text<PaymentMethodDef>, "[]",
       "refused: invalid length 0, expected struct PaymentMethodDef with 4 elements"},
      {from_text<SurchargeDef>, "[]",
       "refused: invalid length 0, expected struct SurchargeDef with 5 elements"},
      {from_text<SurchargeDef>, R"({"basis":"fixed","gate":{"direction":"below"}})",
       "refused: missing field `totalMinor`"},
      {from_text<SurchargeGateDef>, R"(["below"])",
       "refused: invalid length 1, expected struct SurchargeGateDef with 2 elements"},
      {from_text<CashRounding>, "{}", R"({"enabled":false,"incrementMinor":0})"},
      {from_text<CashRounding>, "[true]", R"({"enabled":true,"incrementMinor":0})"},
      {from_text<CashRounding>, R"({"enabled":null})", "refused: invalid type: null, expected a boolean"},
  });
}

TEST(SellingDocuments, KeepTheirPresenceRulesAndArrayForms) {
  // `["food"]` is refused with length 2 because the name at place 1 may be missing but the rate at
  // place 2 may not. Members the record does not declare are dropped on reading, so a station
  // written back has lost its name, output and printer, and a receipt document its header.
  expect_cases({
      {from_text<TaxRate>, R"({"id":"food","bp":2000,"toGoBp":1000})",
       R"({"id":"food","name":"","bp":2000,"toGoBp":1000})"},
      {from_text<TaxRate>, R"(["drink","Drink",2000])",
       R"({"id":"drink","name":"Drink","bp":2000,"toGoBp":null})"},
      {from_text<TaxRate>, R"({"id":"food","name":"Food"})", "refused: missing field `bp`"},
      {from_text<TaxRate>, R"(["food"])",
       "refused: invalid length 2, expected struct TaxRate with 4 elements"},
      {from_text<Daypart>, R"(["lunch","11:00"])",
       "refused: invalid length 2, expected struct Daypart with 3 elements"},
      {from_text<ReceiptDocument>, R"({"numbering":null,"header":["Roma"]})", R"({"numbering":null})"},
      {from_text<ReceiptNumbering>, "[]", R"({"mode":"","start":1,"prefix":""})"},
      {from_text<Station>, R"({"id":"grill","name":"Grill","output":"both","printerId":"p"})",
       R"({"id":"grill"})"},
      {from_text<Station>, R"(["grill"])", R"({"id":"grill"})"},
      {from_text<Station>, R"({"name":"Grill"})", "refused: missing field `id`"},
      {from_text<Station>, "[]", "refused: invalid length 0, expected struct Station with 1 element"},
      {from_text<RoutingRule>, R"({})", "refused: missing field `match`"},
      {from_text<RoutingRule>, R"([{"brand":null},"bar"])",
       R"({"match":{"catalogItemId":null,"sectionId":null,"brand":null},"stationId":"bar"})"},
      {from_text<RoutingRule>, R"([{}])",
       "refused: invalid length 1, expected struct RoutingRule with 2 elements"},
  });
}

TEST(PricingDocuments, KeepTheirPresenceRulesAndArrayForms) {
  // In the array form the outer brackets are the record and the inner ones its first member.
  // `[[]]` is therefore a document with no lists, while `[{"id":"a"}]` puts a map where the lists
  // belong. Price keys are data and not fields, so a repeated "tea" is no error and the later
  // price, 2, wins.
  expect_cases({
      {from_text<PriceListsDoc>, "{}", R"({"lists":[]})"},
      {from_text<PriceListsDoc>, "[[]]", R"({"lists":[]})"},
      {from_text<PriceListsDoc>, R"([{"id":"a"}])", "refused: invalid type: map, expected a sequence"},
      {from_text<PriceList>, R"({"id":"a","prices":{"tea":1,"tea":2}})",
       R"({"id":"a","name":"","currency":null,"adjustBp":null,"prices":{"tea":2}})"},
      {from_text<PriceList>, R"({"id":"a","prices":{"tea":"1"}})",
       R"(refused: invalid type: string "1", expected i64)"},
      {from_text<PriceList>, "[]", "refused: invalid length 0, expected struct PriceList with 5 elements"},
      {from_text<PricingRule>, R"({"when":null,"priceListId":"a"})",
       "refused: invalid type: null, expected struct PricingWhen"},
      {from_text<PricingRule>, R"(["r",{"orderType":"delivery"},"a"])",
       R"({"id":"r","when":{"customerKind":null,"customerGroup":null,"orderType":"delivery","channel":null,)"
       R"("daypart":null},"priceListId":"a"})"},
      {from_text<PricingRule>, R"(["r",{}])",
       "refused: invalid length 2, expected struct PricingRule with 3 elements"},
      {from_text<CustomerGroupsDoc>, R"([[{"id":"vip","name":"VIP"}]])", R"({"groups":[{"id":"vip"}]})"},
      {from_text<CustomerGroupsDoc>, R"({"groups":[{"name":"VIP"}]})", R"({"groups":[{"id":""}]})"},
  });
}

TEST(RoleMapDocument, KeepsItsPresenceRulesAndArrayForm) {
  // The array order is default, roles, managed, locked labels. A role named twice takes its last
  // entry whole: "full" gives way to the object with the label, and the two are not merged.
  expect_cases({
      {from_text<PermissionsDoc>, "{}", R"({"default":null,"roles":{},"managed":false,"lockedLabels":[]})"},
      {from_text<PermissionsDoc>, R"(["manager",{"gm":"full"},true,["gm"]])",
       R"({"default":"manager","roles":{"gm":"full"},"managed":true,"lockedLabels":["gm"]})"},
      {from_text<PermissionsDoc>, R"({"roles":{"a":"full","a":{"label":"Chef"}}})",
       R"({"default":null,"roles":{"a":{"bundle":null,"grants":[],"label":"Chef"}},"managed":false,"lockedLabels":[]})"},
      {from_text<PermissionsDoc>, R"({"managed":null})", "refused: invalid type: null, expected a boolean"},
  });
  // One role of neither form refuses the whole map.
  EXPECT_EQ(from_text<PermissionsDoc>(R"({"roles":{"gm":"full","waiter":1}})"),
            "refused: data did not match any variant of untagged enum RoleGrant");
}

}  // namespace
}  // namespace tessaron
