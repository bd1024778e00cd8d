// Every change of a line moves reserved stock, and a unit that is tracked anew sums it afresh. If either
// looked at every line ever sold, each event would cost more than the one before, and replaying years of
// trading would take hours.
#include "projection/read_model.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Object;

class StockRebuild : public StockTest {
 protected:
  StockRebuild() {
    submit("inventory.receive",
           R"({"lines":[{"brand":"house","catalogItemId":"beer","qtyMilli":900000,"unitCostMinor":90}]})");
  }

  /// One table's round: beers and a burger, one of them voided after it was made, and the bill paid.
  void serve_a_table() {
    const auto order = open_order();
    add(order, "beer", 2);
    const auto burger = add(order, "burger", 1, with_cheese);
    send(order);
    submit("item.void", Object{{"orderItemId", burger},
                               {"reason", "cold"},
                               {"made", true},
                               {"approval", parsed(approval_by("manager"))}});
    add(order, "beer");
    pay(order, 1350);
  }

  /// The dearest run of each statement of the stock ledger while the whole log is replayed.
  std::map<std::string, int, std::less<>> rebuild_costs() {
    const auto costs = std::make_shared<std::map<std::string, int, std::less<>>>();
    must(projection::rebuild_read_model(db(), [costs](const db::StatementCost& run) {
      if (run.sql.find("stock") == std::string_view::npos) return;
      auto& dearest = (*costs)[std::string(run.sql)];
      dearest = std::max(dearest, run.machine_steps + run.full_scan_steps + run.automatic_index_rows);
    }));
    return *costs;
  }
};

TEST_F(StockRebuild, NoStatementOfTheLedgerGrowsWithWhatWasSold) {
  for (int n = 0; n < 3; ++n) serve_a_table();
  const auto early = rebuild_costs();
  for (int n = 0; n < 30; ++n) serve_a_table();
  // One table stays open, so that the reserved sum has something to find.
  add(open_order(), "beer");
  const auto late = rebuild_costs();

  ASSERT_GE(late.size(), 5) << "the observer misses the ledger's statements";
  for (const auto& [sql, steps] : late) {
    // The open order adds a few steps to the sum, never a step for each order that was settled.
    EXPECT_LT(steps, early.at(sql) + 30) << sql;
  }
  EXPECT_EQ(shelf("item:house:beer"), "801000|1000");
}

// A table without rowids is matched to its rebuilt rows by its key, then compared column by column.
TEST_F(StockRebuild, PutsBackAShelfThatDiffersInAnyColumn) {
  serve_a_table();
  const auto shelves = [&] { return rows("SELECT * FROM stock_units ORDER BY id"); };
  const auto as_built = shelves();
  for (const auto* change : {
           "UPDATE stock_units SET on_hand_milli = on_hand_milli + 1 WHERE id = 'item:house:beer'",
           "UPDATE stock_units SET id = upper(id) WHERE id = 'item:house:beer'",
           "UPDATE stock_units SET components = CAST('[]' AS BLOB) WHERE components IS NULL",
       }) {
    SCOPED_TRACE(change);
    tamper(change);
    ASSERT_NE(shelves(), as_built);
    must(projection::rebuild_read_model(db()));
    EXPECT_EQ(shelves(), as_built);
  }
}

}  // namespace
}  // namespace tessaron::test
