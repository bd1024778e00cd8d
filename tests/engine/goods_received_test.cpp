/*
 * Books one delivery of three lines, compares the whole event, then reverses the delivery and
 * reads the shelf, the cost and the stock movements after each step. The ids made by the engine
 * are cut out of the payload first, and the delivery's id among them is what the reversal needs.
 */
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

class GoodsReceived : public StockTest {
 protected:
  GoodsReceived() { set("costing.policy", "last"); }

  /// The event's payload without the ids that it made, which `ids` collects in the order of the payload.
  static std::string without_ids(json::Value payload, std::vector<std::string>& ids) {
    for (auto& line : *payload.find("lines")->array()) {
      ids.push_back(line["movementId"].string_or());
      line.erase("movementId");
    }
    ids.push_back(payload["receiveId"].string_or());
    payload.erase("receiveId");
    return payload.dump();
  }

  // Member initializers run before the constructor's body, so the flour is tracked before the
  // costing policy is set.
  const std::string flour = track("Flour");
};

TEST_F(GoodsReceived, TheEventCarriesItsIdsItsPolicyAndWhatEachLineCost) {
  // Three ways to name the goods: by stock unit, by catalog item, and by both. With both, the
  // stock unit wins: the third line lands on the flour although it names the beer.
  const Array lines{
      Object{{"stockUnitId", flour},
             {"qtyMilli", 6000},
             {"packMilli", 6000},
             {"packCostMinor", 1000},
             {"lot", "L1"},
             {"expiresAt", "2026-04-01"}},
      parsed(
          R"({"brand":"house","catalogItemId":"ghost","qtyMilli":3000,"serials":["a","b"],"unitCostMinor":40})"),
      Object{{"stockUnitId", flour}, {"brand", "house"}, {"catalogItemId", "beer"}, {"qtyMilli", 1000}},
  };
  const auto events = submit("inventory.receive", Object{{"lines", lines}, {"reference", "DN-7"}});
  ASSERT_EQ(types_of(events), "inventory.received");
  std::vector<std::string> ids;
  // A pack of 6000 for 1000 gives 1000 / 6 = 166.67 a unit. The event rounds it to 167, while the
  // shelf keeps 166667 in thousandths.
  EXPECT_EQ(
      without_ids(events.front().payload, ids),
      fill(R"({"costingPolicy":"last","lines":[)"
           R"({"expiresAt":"2026-04-01","lot":"L1","packCostMinor":1000,"packMilli":6000,"qtyMilli":6000,)"
           R"("stockUnitId":"$","unitCostMinor":167},)"
           R"({"brand":"house","catalogItemId":"ghost","qtyMilli":3000,"serials":["a","b"],)"
           R"("stockUnitId":"item:house:ghost","unitCostMinor":40},)"
           R"({"brand":"house","catalogItemId":"beer","qtyMilli":1000,"stockUnitId":"$"}],)"
           R"("receivedByStaffId":"owner","reference":"DN-7"})",
           flour, flour));
  // Sorted with no equal neighbours means strictly rising. The reversal query below orders by
  // movement id and relies on this to list the lines in delivery order.
  EXPECT_TRUE(std::ranges::is_sorted(ids) && std::ranges::adjacent_find(ids) == ids.end());
  for (const auto& id : ids) EXPECT_EQ(id.size(), 36) << id;

  // A line without a cost leaves the one before it; an item that the catalog does not know gets no name.
  EXPECT_EQ(shelf(flour) + " " + cost(flour), "7000|0 166667|receive");
  EXPECT_EQ(rows("SELECT name, on_hand_milli, cost_milli FROM stock_units WHERE id = 'item:house:ghost'"),
            "NULL|3000|40000");

  const Object reversal{{"receiveId", ids.back()}, {"note", "   "}};
  submit("inventory.unreceive", reversal);
  // Reversing takes back the quantity, 7000 - 6000 - 1000 = 0, but not the cost learned from the
  // delivery.
  EXPECT_EQ(shelf(flour) + " " + cost(flour), "0|0 166667|receive");
  // Each reversing movement keeps the delivery's id and reference, and a note of blanks is stored
  // as NULL.
  EXPECT_EQ(
      rows("SELECT stock_unit_id, delta_milli, reference, note, receive_id = ?1 FROM stock_movements "
           "WHERE kind = 'reverse' ORDER BY id",
           ids.back()),
      fill("$|-6000|DN-7|NULL|1\nitem:house:ghost|-3000|DN-7|NULL|1\n$|-1000|DN-7|NULL|1", flour, flour));
  EXPECT_EQ(refusal("inventory.unreceive", reversal), "INVARIANT: this delivery was already reversed");
  EXPECT_EQ(refusal("inventory.unreceive", Object{{"receiveId", flour}}), "INVARIANT: no such delivery");

  submit("inventory.unreceive", Object{{"receiveId", receive(flour, 1000)}, {"note", " wrong supplier "}});
  // The first reversal's notes are NULL, so the filter leaves just this one, trimmed.
  EXPECT_EQ(rows("SELECT note FROM stock_movements WHERE kind = 'reverse' AND note IS NOT NULL"),
            "wrong supplier");
}

}  // namespace
}  // namespace tessaron::test
