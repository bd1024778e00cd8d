/*
 * Checks the money on an order from its lines to what is still due. Lines less their own discounts
 * give the goods, order discounts lower them, and charges are then added, with percentages worked
 * out on what is left. Each test builds an order through commands or direct SQL and reads the
 * result from the order's view or the even split.
 */
#include "projection/order_totals.h"

#include "queries/charged_order_test.h"
#include "queries/check.h"

namespace tessaron::test {
namespace {

using testing::ElementsAre;
using OrderTotals = ChargedOrderTest;

TEST_F(OrderTotals, PercentagesAreTakenOfTheDiscountedGoods) {
  open_order({{"guestCount", 3}});
  discount(200, add_line(1205));
  // A voided line takes its own discount with it, so the goods before the order discount are 1205
  // - 200 = 1005.
  const auto spoilt = add_line(900);
  discount(100, spoilt);
  submit("item.void", json::Object{{"orderItemId", spoilt}, {"reason", "x"}});
  charge("discount", "percent", 1000);
  charge("charge", "fixed_per_guest", 200);
  charge("charge", "payment_surcharge", 30);
  charge("charge", "percent", 1000);
  // With applies_to_fixed the base is 904 + 600 = 1504, so 10 % gives 150; counting the surcharge
  // of 30 as well would give 153.
  charge("charge", "percent", 1000, true);

  // 100.5 rounds up and leaves goods of 904. The last charge widens to the cover, but not to the fee.
  EXPECT_THAT(charge_amounts(), ElementsAre(101, 600, 30, 90, 150));
  EXPECT_EQ(view().total_minor, 904 + 600 + 30 + 90 + 150);
}

TEST_F(OrderTotals, DiscountsMakeTheGoodsFreeButLeaveTheCharges) {
  open_order();
  add_line(500);
  const auto voided = add_line(700);
  discount(50, voided);
  submit("item.void", json::Object{{"orderItemId", voided}, {"reason", "x"}});
  // The view lists the full 800 though the goods are 500; the goods stop at zero, so the excess
  // does not eat into the charges.
  charge("discount", "fixed_per_guest", 800);
  charge("charge", "fixed_per_order", 300);
  charge("charge", "percent", 1000);
  charge("charge", "percent", 1000, true);
  // One percentage has nothing left to be taken of, the other only the fixed charge.
  EXPECT_THAT(charge_amounts(), ElementsAre(800, 300, 0, 30));
  EXPECT_EQ(view().total_minor, 330);
}

TEST_F(OrderTotals, AnAbsurdOrderCanStillBeRead) {
  open_order();
  add_line(1);
  // The amount times 5000 basis points is about 10^19, beyond a signed 64-bit integer, so the
  // percentage needs a wider intermediate. Half of it ends in .5 and rounds up.
  tamper("UPDATE order_items SET line_total_minor = 2000000000000001");
  charge("charge", "percent", 5000);
  EXPECT_EQ(view().total_minor, 3'000'000'000'000'002);
}

TEST_F(OrderTotals, CashDueIsWhatIsLeftRoundedAsTheVenueRounds) {
  set("payments.cashRounding", R"({"enabled": true, "incrementMinor": 5})");
  open_order();
  add_line(1510);
  tamper(fmt::format(R"(
    INSERT INTO tenders (id, order_id, business_date, method, amount_minor, change_minor, rounding_minor,
                         tip_minor, staff_id, created_at)
    VALUES ('t1', '{}', '', 'cash', 2000, 500, 3, 100, '', ''))",
                     order_id));
  // 2000 less 500 change and 3 rounding is 1497; the tip of 100 plays no part. The 13 still owed
  // rounds to 15 in steps of 5.
  EXPECT_EQ(view().paid_minor, 1497);
  EXPECT_EQ(view().cash_due_minor, 15);
}

TEST_F(OrderTotals, ChargesFollowTheirBasisAndRoundHalfUp) {
  const struct {
    i64 goods;
    std::optional<i64> guests;
    const char* basis;
    i64 value;
    bool applies_to_fixed;
    i64 amount;
  } cases[] = {
      {1234, {}, "percent", 1000, false, 123},        {1235, {}, "percent", 1000, false, 124},
      {1000, {}, "fixed_per_guest", 200, false, 200}, {1000, 0, "fixed_per_guest", 200, false, 200},
      {1000, 1, "fixed_per_guest", 200, false, 200},  {1000, 3, "fixed_per_guest", 200, false, 600},
      {1000, 3, "fixed_per_order", 200, false, 200},  {1000, {}, "percent", 1000, true, 120},
  };
  for (const auto& [goods, guests, basis, value, applies_to_fixed, amount] : cases) {
    open_order();
    // An unknown guest count and a count of zero are both charged as one guest.
    tamper(fmt::format("UPDATE orders SET guest_count = {} WHERE id = '{}'",
                       guests ? std::to_string(*guests) : "NULL", order_id));
    add_line(goods);
    // The widening case is measured against a fixed charge of 200 beside it.
    if (applies_to_fixed) charge("charge", "fixed_per_order", 200);
    charge("charge", basis, value, applies_to_fixed);
    // The charge under test is stamped last, so its amount is the last one, whether or not a fixed
    // charge stands before it.
    EXPECT_EQ(charge_amounts().back(), amount) << basis << " of " << goods;
    EXPECT_EQ(view().total_minor, goods + amount + (applies_to_fixed ? 200 : 0)) << basis;
  }
}

TEST_F(OrderTotals, AnEvenSplitGivesTheLeftoverUnitsToTheFirstParts) {
  open_order();
  const auto line = add_line(1000);
  // Reads the order afresh on each call, so the changes to the line total below show up in the
  // next split.
  const auto parts = [&](i64 ways) { return must(queries::even_split_amounts(db(), order_id, ways)); };
  EXPECT_THAT(parts(3), ElementsAre(334, 333, 333));
  EXPECT_THAT(parts(1), ElementsAre(1000));
  // Zero or negative ways give an empty split, not an error.
  EXPECT_THAT(parts(0), ElementsAre());
  EXPECT_THAT(parts(-2), ElementsAre());
  tamper(fmt::format("UPDATE order_items SET line_total_minor = 999 WHERE id = '{}'", line));
  EXPECT_THAT(parts(3), ElementsAre(333, 333, 333));
  tamper(fmt::format("UPDATE order_items SET line_total_minor = 2 WHERE id = '{}'", line));
  // With fewer units than parts, the later parts are zero but still listed.
  EXPECT_THAT(parts(3), ElementsAre(1, 1, 0));
  EXPECT_EQ(parts(1000).size(), 1000);
  EXPECT_EQ(error_of(queries::even_split_amounts(db(), order_id, 1001)),
            "a bill cannot be split more than 1000 ways");
  // The total is read first, so an order that is not there fails whatever the number of ways.
  for (const i64 ways : {0, 3}) EXPECT_FALSE(queries::even_split_amounts(db(), "nobody", ways)) << ways;
}

}  // namespace
}  // namespace tessaron::test
