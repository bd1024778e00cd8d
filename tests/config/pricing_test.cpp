/*
 * Checks the sums and choices behind a price: the daypart, the price list bound to an order,
 * listed prices, surcharges and cash rounding. Several tests walk the rows of one JSON fixture,
 * turn its fields into the program's own types with as, and compare the result with the row's
 * expected value. Where a function reads its settings from the database, the test first stores the
 * document with set. Amounts are whole minor units.
 */
#include "config/fixture.h"
#include "config/payments.h"
#include "config/prices.h"

namespace tessaron::config {
namespace {

using Pricing = ConfigTest;

/// The front end previews these same sums, and its tests run the same table.
const json::Value& shared_cases() {
  // Parsed on the first call and kept until the process ends, so tests can hold references into
  // it.
  static const json::Value cases =
      parsed(must(read_file(test::source_path("tests/fixtures/pricing-cases.json"))));
  return cases;
}

const json::Array& rows_of(const json::Value& table) {
  // A table without rows would let its loop pass with nothing checked. This is EXPECT, since
  // ASSERT cannot be used in a function that returns a value.
  EXPECT_FALSE(table.elements().empty());
  return table.elements();
}

template <class T>
T as(const json::Value& value) {
  return must(json::from_value<T>(value));
}

using Text = std::optional<std::string>;

TEST_F(Pricing, Dayparts) {
  const auto& table = shared_cases()["dayparts"];
  const auto windows = as<std::vector<Daypart>>(table["windows"]);
  for (const auto& row : rows_of(table["cases"])) {
    EXPECT_EQ(daypart_at(windows, row["time"].string_or()), as<Text>(row["daypart"])) << row.dump();
  }
}

TEST_F(Pricing, ADaypartsTimesCompareAsText) {
  // "9:00" sorts after "10:00", so this window runs past midnight: from the small hours until ten.
  const std::vector<Daypart> morning{{"morning", "9:00", "10:00"}};
  EXPECT_EQ(daypart_at(morning, "00:00"), "morning");
  EXPECT_EQ(daypart_at(morning, "09:30"), "morning");
  EXPECT_EQ(daypart_at(morning, "10:00"), std::nullopt);
  // As text, 23:59 sorts after 10:00 but before 9:00, because 2 comes before 9, so it lies in the
  // gap that the window leaves.
  EXPECT_EQ(daypart_at(morning, "23:59"), std::nullopt);
}

TEST_F(Pricing, DaypartsGoByTheVenuesWallClock) {
  set("dayparts", shared_cases()["dayparts"]["windows"].dump());
  const Instant now = parse_timestamp("2026-07-01T14:30:00Z").value();
  set("venue.timezone", "Asia/Tokyo");
  // 14:30 UTC is 23:30 in Tokyo, which is why the answer is late.
  EXPECT_EQ(must(current_daypart(db, now)), "late");
  for (const char* not_a_zone :
       {"Asia/Tokyo ", "asia/tokyo", "/usr/share/zoneinfo/Asia/Tokyo", "Etc/../Asia/Tokyo"}) {
    set("venue.timezone", not_a_zone);
    EXPECT_EQ(must(current_daypart(db, now)), "lunch") << not_a_zone;
  }
}

TEST_F(Pricing, Bindings) {
  // One table is stored under both keys below, so it has to hold the lists as well as the
  // bindings.
  const auto& table = shared_cases()["bindings"];
  set("venue.currency", table["currency"].string_or());
  set("catalog.priceLists", table.dump());
  set("pricing.bindings", table.dump());
  for (const auto& row : rows_of(table["cases"])) {
    const auto order = as<PricingWhen>(row["order"]);
    // The order type and the channel are dereferenced, so a row has to name both; the other three
    // fields are passed on as they are.
    const auto list = must(bound_price_list(
        db, {*order.order_type, *order.channel, order.daypart, order.customer_kind, order.customer_group}));
    EXPECT_EQ(list ? Text(list->id) : std::nullopt, as<Text>(row["priceListId"])) << row["name"].dump();
  }
}

TEST_F(Pricing, ACustomerGroupIsKnownByItsExactId) {
  EXPECT_FALSE(must(customer_groups_config(db, "staff")));
  set("customers.groups", R"({"groups": [{"id": "staff", "name": "Staff"}, {"name": "unnamed"}]})");
  EXPECT_TRUE(must(customer_groups_config(db, "staff")));
  EXPECT_FALSE(must(customer_groups_config(db, "Staff")));
  EXPECT_TRUE(must(customer_groups_config(db, ""))) << "a group without an id has the empty one";
  set("customers.groups", R"({"groups": [{"id": 7}]})");
  EXPECT_FALSE(must(customer_groups_config(db, "7")));
}

TEST_F(Pricing, ListPrices) {
  for (const auto& row : rows_of(shared_cases()["listPrices"])) {
    SCOPED_TRACE(row["name"].string_or());
    const auto list = as<PriceList>(row["list"]);
    const std::string item_id = row["itemId"].string_or();
    EXPECT_EQ(listed_price(&list, item_id, as<i64>(row["priceMinor"])), as<i64>(row["listedPriceMinor"]));
    EXPECT_EQ(listed_price_delta(&list, item_id, as<i64>(row["deltaMinor"])),
              as<i64>(row["listedDeltaMinor"]));
  }
}

TEST_F(Pricing, AnAbsurdAdjustmentDoesNotWrapAround) {
  const PriceList list{.adjust_bp = INT64_MAX};
  // The product lies far beyond 64 bits, so the result has to stop at the largest value.
  EXPECT_EQ(listed_price(&list, "tea", INT64_MAX), INT64_MAX);
}

TEST_F(Pricing, AnEditedListAppliesAtOnceAndLeavesEarlierReadingsAlone) {
  set("catalog.priceLists", R"({"lists": [{"id": "a", "prices": {"tea": 100}}]})");
  const auto before = must(price_lists_config(db, "a"));
  // This compares the pointers, so it passes only if the second call hands out the same list
  // object.
  EXPECT_EQ(must(price_lists_config(db, "a")), before) << "an unchanged document is not read again";
  set("catalog.priceLists", R"({"lists": [{"id": "a", "prices": {"tea": 200}}]})");
  EXPECT_EQ(listed_price(must(price_lists_config(db, "a")).get(), "tea", 0), 200);
  // The older pointer keeps its own list, so a caller that holds one goes on with 100 after the
  // edit to 200.
  EXPECT_EQ(listed_price(before.get(), "tea", 0), 100);
}

TEST_F(Pricing, Surcharges) {
  for (const auto& row : rows_of(shared_cases()["surcharges"])) {
    const PaymentMethodDef card{.surcharge = as<SurchargeDef>(row["surcharge"])};
    EXPECT_EQ(surcharge_fee(card, as<i64>(row["amountMinor"]), as<i64>(row["orderTotalMinor"])),
              as<i64>(row["feeMinor"]))
        << row["name"].dump();
  }
}

TEST_F(Pricing, AFeeWithoutALabelIsNamedAfterItsOption) {
  // Labels are trimmed first. A blank surcharge label falls back to the option's label plus "fee",
  // and a blank option label to its id.
  EXPECT_EQ(surcharge_label({.id = "amex", .label = "Amex", .surcharge = SurchargeDef{.label = " Extra "}}),
            "Extra");
  EXPECT_EQ(surcharge_label({.id = "amex", .label = " Amex ", .surcharge = SurchargeDef{.label = " "}}),
            "Amex fee");
  EXPECT_EQ(surcharge_label({.id = "amex", .label = " "}), "amex fee");
}

TEST_F(Pricing, CashRounding) {
  for (const auto& row : rows_of(shared_cases()["cashRounding"])) {
    set("payments.cashRounding", row["rule"].dump());
    EXPECT_EQ(cash_due(as<i64>(row["dueMinor"]), must(cash_rounding_config(db))),
              as<i64>(row["cashDueMinor"]))
        << row.dump();
  }
  // A half step goes away from zero: -15 becomes -20, where rounding halves upwards would give
  // -10.
  EXPECT_EQ(round_cash(-15, 10), -20);
}

}  // namespace
}  // namespace tessaron::config
