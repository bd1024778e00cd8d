/*
 * Submits costing commands and deliveries to the engine, then reads back the unit's cost in
 * thousandths of a minor unit, with the act that set it. A delivery's event carries the costing
 * policy if the setting reads as one, and that decides whether the new cost is averaged with the
 * shelf or replaces the old one. So the policy is set before the delivery, and in the longest test
 * each figure builds on the deliveries before it.
 */
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Object;

class StockCosts : public StockTest {
 protected:
  /// The costing policy that the delivery's event carries, or "none".
  std::string policy_of(const std::string& receive_id) {
    // json_extract gives NULL for an absent key, so an event that carries no policy reads as
    // "none".
    return rows(R"(SELECT COALESCE(json_extract(payload, '$.costingPolicy'), 'none') FROM order_events
                   WHERE type = 'inventory.received' AND json_extract(payload, '$.receiveId') = ?1)",
                receive_id);
  }

  const std::string flour = track("Flour");
  const std::string salt = track("Salt", "pc");
};

TEST_F(StockCosts, ATypedCostIsACostAndDeliveriesMoveItOnUnderThePolicy) {
  const auto touched = "SELECT updated_at FROM stock_units WHERE id = ?1";
  const auto tracked_at = rows(touched, flour);
  // Time has to pass here, or an `updated_at` moved by the typed cost could look unchanged.
  clock.advance(std::chrono::minutes(5));
  submit("costing.set_unit_cost", Object{{"stockUnitId", flour}, {"unitCostMinor", 0}});
  EXPECT_EQ(cost(flour), "0|typed");
  submit("costing.set_unit_cost", Object{{"stockUnitId", flour}, {"unitCostMinor", 1250}});
  EXPECT_EQ(cost(flour) + " " + rows(touched, flour), "1250000|typed " + tracked_at);

  // A shelf that was never counted has nothing to weigh the typed cost by.
  set("costing.policy", "average");
  EXPECT_EQ(policy_of(receive(flour, 2000, R"({"unitCostMinor":1500})")), "average");
  EXPECT_EQ(cost(flour), "1500000|receive");
  receive(flour, 3000, R"({"unitCostMinor":1800})");
  EXPECT_EQ(cost(flour), "1680000|receive") << "(2 × 1.5 + 3 × 1.8) ÷ 5";

  set("costing.policy", "Average");
  // "Average" with a capital is no policy: the delivery carries none, and its cost replaces
  // 1680000 unweighed.
  EXPECT_EQ(policy_of(receive(flour, 1000, R"({"unitCostMinor":1000})")), "none");
  EXPECT_EQ(cost(flour), "1000000|receive");

  // Three salts in a pack for 1 are 333 thousandths each; the mean with one at 1 is 499.75, rounded up.
  set("costing.policy", "average");
  receive(salt, 1000, R"({"unitCostMinor":1})");
  receive(salt, 3000, R"({"packMilli":3000,"packCostMinor":1})");
  EXPECT_EQ(cost(salt), "500|receive");
  // The movement holds whole minor units, so a third is written as 0, while the unit's cost keeps
  // the thousandths.
  EXPECT_EQ(rows("SELECT unit_cost_minor FROM stock_movements WHERE pack_milli = 3000"), "0");

  // A shelf below nothing has nothing to average with either.
  submit("inventory.adjust", Object{{"stockUnitId", salt}, {"deltaMilli", -5000}, {"reason", "theft"}});
  // The shelf stands at 4000 − 5000 = −1000, so this delivery brings it to 0 at its own cost of 7.
  // The next one finds an empty shelf, and its free pack makes the cost 0.
  receive(salt, 1000, R"({"unitCostMinor":7})");
  EXPECT_EQ(shelf(salt) + " " + cost(salt), "0|0 7000|receive");
  receive(salt, 2000, R"({"packMilli":1000,"packCostMinor":0})");
  EXPECT_EQ(cost(salt), "0|receive");

  set("costing.policy", "last");  // The closing rebuild goes by what each delivery carries.
}

TEST_F(StockCosts, ADeliveryGoesByThePolicyThatTheSettingsPageShows) {
  for (const auto& [stored, carried] :
       {std::pair{" average ", "average"}, {"last", "last"}, {"fifo", "none"}}) {
    set("costing.policy", stored);
    EXPECT_EQ(policy_of(receive(flour, 1000, R"({"unitCostMinor":1000})")), carried) << stored;
  }
}

TEST_F(StockCosts, ATypedCostNeedsTheModuleTheRightAndALiveUnit) {
  const auto old = track("Old");
  submit("inventory.untrack", Object{{"stockUnitId", old}});
  const std::pair<Object, std::string> cases[] = {
      {{{"stockUnitId", old}, {"unitCostMinor", 5}}, "INVARIANT: not tracked"},
      {{{"stockUnitId", "unit:gone"}, {"unitCostMinor", 5}}, "INVARIANT: not tracked"},
      {{{"stockUnitId", flour}, {"unitCostMinor", -1}}, "INVARIANT: a unit cost cannot be negative"},
      {{{"stockUnitId", flour}, {"unitCostMinor", 9'007'199'254'741}},
       "INVARIANT: unit cost exceeds the supported range"},
  };
  for (const auto& [payload, message] : cases) EXPECT_EQ(refusal("costing.set_unit_cost", payload), message);

  // The largest cost accepted: stored in thousandths it is 9007199254740000, still below 2^53,
  // while one minor unit more would pass it.
  submit("costing.set_unit_cost", Object{{"stockUnitId", flour}, {"unitCostMinor", 9'007'199'254'740}});
  EXPECT_EQ(cost(flour), "9007199254740000|typed");

  const Object typed{{"stockUnitId", salt}, {"unitCostMinor", 5}};
  act_as("waiter");
  EXPECT_EQ(refusal("costing.set_unit_cost", typed), "FORBIDDEN: this account may not costing.write");
  // The owner is back first, so that the next refusal comes from the switch and not from a missing
  // right. "True" is not "true" and reads as off.
  act_as("owner");
  set("costing.enabled", "True");
  EXPECT_EQ(refusal("costing.set_unit_cost", typed), "INVARIANT: costing is switched off for this venue");
  EXPECT_EQ(cost(salt), "NULL|NULL");
}

}  // namespace
}  // namespace tessaron::test
