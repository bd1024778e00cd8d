// Events that today's handlers no longer write, or that reach a replica from another version, still have to
// land in the ledger the same way on every device.
#include "projection/read_model.h"
#include "queries/stock.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

// Hands events one at a time to the projection, past the command handlers and the log, so a test
// can shape the payload as it likes.
class StockLedger : public StockTest {
 protected:
  /// The rows here do not come from the log, so no rebuild could give them back.
  StockLedger() { tamper("DELETE FROM stock_units"); }

  // Epoch and sequence stay unset, which is why the expected errors say epoch 0, seq 0. The time
  // is hours and minutes on one fixed day.
  Result<> apply(const std::string& type, const std::string& payload, std::string_view at = "12:00") {
    Event event{.type = type, .payload = parsed(payload)};
    event.created_at = fmt::format("2026-03-10T{}:00Z", at);
    return projection::project_event(db(), event);
  }

  void track(const std::string& unit_id, std::string_view name, std::string_view at = "12:00") {
    must(apply("inventory.tracked",
               fmt::format(R"({{"stockUnitId":"{}","name":"{}","trackedByStaffId":"s"}})", unit_id, name),
               at));
  }

  // The unit's id doubles as the movement's, so a second count of the same unit in one test would
  // repeat a movement id.
  void count(const std::string& unit_id, i64 qty_milli) {
    must(apply("inventory.counted", fmt::format(R"({{"countId":"c","countedByStaffId":"s","lines":[
                                                   {{"movementId":"{0}","stockUnitId":"{0}","qtyMilli":{1}}}]}})",
                                                unit_id, qty_milli)));
  }

  // The members come last in the payload, so a reason given there overrides the standing one, as
  // breakage does below. A refusal comes back as text, so that one table of cases can hold both
  // outcomes.
  std::string adjust(const std::string& members) {
    const auto payload = fmt::format(
        R"({{"adjustmentId":"{}","stockUnitId":"u","reason":"other","adjustedByStaffId":"s",{}}})", ++acts_,
        members);
    const auto applied = apply("inventory.adjusted", payload);
    if (!applied) return outcome_text(applied.error());
    return shelf("u");
  }

 private:
  int acts_ = 0;
};

TEST_F(StockLedger, EarlyAdjustmentsCountedInWholeUnits) {
  track("u", "Flour");
  count("u", 10000);
  // The cases share one unit and build on each other: 10000 plus 3 whole units is 13000, then
  // deltaMilli wins over delta and takes 500, leaving 12500. A delta that is no whole number, or
  // that overflows 64 bits when multiplied by 1000, is reported as a missing deltaMilli.
  const std::pair<const char*, std::string> cases[] = {
      {R"("delta":3)", "13000|0"},
      {R"("delta":-3,"deltaMilli":-500)", "12500|0"},
      {R"("delta":1.5)",
       "projection: bad payload for inventory.adjusted (epoch 0, seq 0): missing field `deltaMilli`"},
      {R"("delta":9223372036854775807)",
       "projection: bad payload for inventory.adjusted (epoch 0, seq 0): missing field `deltaMilli`"},
  };
  for (const auto& [members, outcome] : cases) EXPECT_EQ(adjust(members), outcome) << members;
}

TEST_F(StockLedger, NotCountedStaysNotCounted) {
  track("u", "Flour");
  // An adjustment cannot turn an unknown quantity into a figure: on hand stays NULL, but the
  // movement is still recorded.
  EXPECT_EQ(adjust(R"("deltaMilli":-2000,"reason":"breakage")"), "NULL|0");
  EXPECT_EQ(rows("SELECT kind, delta_milli, reason FROM stock_movements"), "adjust|-2000|breakage");

  // A batch that carries a cost needs the unit it makes.
  EXPECT_THAT(refusal_of(apply("inventory.made", R"({"makeId":"m","stockUnitId":"gone","madeMilli":1000,
                                  "madeMovementId":"mm","lines":[],"unitCostMilli":5,"madeByStaffId":"s"})")),
              testing::HasSubstr("no rows"));
}

TEST_F(StockLedger, TrackingALiveUnitAgainChangesNothing) {
  track("u", "Flour", "09:00");
  count("u", 4000);
  const auto before = rows("SELECT * FROM stock_units");
  // Not even updated_at may move here. After an untrack the same event revives the unit, with its
  // old name and its count of 4000.
  track("u", "Rye", "13:00");
  EXPECT_EQ(rows("SELECT * FROM stock_units"), before);

  must(apply("inventory.untracked", R"({"stockUnitId":"u","untrackedByStaffId":"s"})", "14:00"));
  track("u", "Rye", "15:00");
  EXPECT_EQ(rows("SELECT name, on_hand_milli, archived_at, updated_at FROM stock_units"),
            "Flour|4000|NULL|2026-03-10T15:00:00Z");
}

TEST_F(StockLedger, ASettingOfNothingClearsItButAYieldIsKeptAsItCame) {
  track("u", "Dough");
  must(apply("inventory.unit_updated", R"({"stockUnitId":"u","updatedByStaffId":"s","packMilli":6000,
                                           "reorderMilli":1000,"parMilli":2000,"yieldMilli":3000,
                                           "components":[{"unit":"v","perMilli":5}]})"));
  // Zero or less clears pack, reorder and par, components left out keep their value, and a yield
  // of 0 is stored as 0.
  must(apply("inventory.unit_updated", R"({"stockUnitId":"u","updatedByStaffId":"s","packMilli":0,
                                           "reorderMilli":-1,"parMilli":0,"yieldMilli":0})"));
  EXPECT_EQ(
      rows("SELECT pack_milli, reorder_milli, par_milli, components, yield_milli, mode FROM stock_units"),
      R"(NULL|NULL|NULL|[{"unit":"v","perMilli":5}]|0|stocked)");

  // An empty list, unlike a missing one, clears the components, and the mode goes with them.
  must(apply("inventory.unit_updated",
             R"({"stockUnitId":"u","updatedByStaffId":"s","components":[],"yieldMilli":4000})"));
  EXPECT_EQ(rows("SELECT components, yield_milli, mode FROM stock_units"), "NULL|4000|NULL");
}

TEST_F(StockLedger, RowsReadAsTheyWereStored) {
  track("u", "Flour");
  tamper(R"(UPDATE stock_units SET components = 'not JSON';
            INSERT INTO stock_movements (id, stock_unit_id, kind, reversed, staff_id, created_at) VALUES
              ('a', 'u', 'receive', 2, 's', '2026-03-10T12:00:00Z'),
              ('b', 'u', 'count', 0, 's', '2026-03-10T12:00:00Z'),
              ('c', 'u', 'adjust', 0, 's', '2026-03-10T11:00:00Z'))");
  // Components that cannot be parsed read as an empty list, not as an error.
  EXPECT_TRUE(must(queries::stock_units_view(db())).front().components.empty());

  const auto movements = [&](i64 limit) {
    std::string text;
    for (const auto& row : must(queries::stock_movements_of_unit(db(), "u", limit)))
      text += fmt::format("{}{} ", row.id, row.reversed ? "*" : "");
    return text;
  };
  // Newest first, and at an equal time b comes before a. A reversed of 2 counts as true, and a
  // limit of 0 still gives one row.
  EXPECT_EQ(movements(100), "b a* c ");
  EXPECT_EQ(movements(0), "b ");
}

}  // namespace
}  // namespace tessaron::test
