/*
 * Sends payloads that cannot be read as the command's record, or whose text is too long, and
 * compares the whole refusal text. Reading comes before the handler's own checks, so a refusal by
 * the handler shows that the payload got through. The log and a shelf are read before and after,
 * to prove that nothing was written.
 */
#include "support/engine/stock_test.h"

/// What a stock or purchasing command says when its payload does not read: the sender learns which record
/// was wanted, and the log and the shelves stay as they were.
namespace tessaron::test {
namespace {

class StockPayloads : public StockTest {
 protected:
  // The sequence number and type of each event, so that one added, lost or moved event changes the
  // text.
  std::string log() { return rows("SELECT seq, type FROM order_events ORDER BY seq"); }
};

TEST_F(StockPayloads, EachCommandReadsItsOwnRecordAndARefusalChangesNothing) {
  const std::string flour = track("Flour");
  receive(flour, 5000);
  // Taken after the setup has written its own events, since later refusals must leave exactly this
  // state.
  const auto before = log() + shelf(flour);
  const std::pair<std::string_view, std::string_view> records[] = {
      {"inventory.track", "InventoryTrackPayload"},
      {"inventory.untrack", "InventoryUntrackPayload"},
      {"inventory.retrack", "InventoryRetrackPayload"},
      {"inventory.update_unit", "InventoryUpdateUnitPayload"},
      {"costing.set_unit_cost", "CostingSetUnitCostPayload"},
      {"inventory.receive", "InventoryReceivePayload"},
      {"inventory.unreceive", "InventoryUnreceivePayload"},
      {"inventory.count", "InventoryCountPayload"},
      {"inventory.adjust", "InventoryAdjustPayload"},
      {"inventory.make", "InventoryMakePayload"},
      {"inventory.unmake", "InventoryUnmakePayload"},
      {"purchasing.supplier_save", "SupplierSave"},
      {"purchasing.order_save", "PurchaseSave"},
      {"purchasing.order_transition", "PurchaseTransition"},
      {"purchasing.receive", "PurchaseReceive"},
  };
  // The payload is a bare JSON string, which none of the records accepts, so the refusal names the
  // record that the command reads.
  for (const auto& [type, record] : records) {
    EXPECT_EQ(refusal(std::string(type), R"("5kg")"),
              fmt::format(R"(INVARIANT: invalid {} payload: invalid type: string "5kg", expected struct {})",
                          type, record));
  }
  EXPECT_EQ(refusal("purchasing.supplier_save", R"({"expectedRevision":0,"supplier":{},"extra":1})"),
            "INVARIANT: invalid purchasing.supplier_save payload: unknown field `extra`, expected "
            "`expectedRevision` or `supplier`");
  EXPECT_EQ(refusal("inventory.untrack", json::Object{{"stockUnitId", flour}, {"note", "x"}}),
            "INVARIANT: invalid inventory.untrack payload: unknown field `note`, expected `stockUnitId`");
  // A whole number written with a decimal point is refused as well: quantities are read as
  // integers, and 1000.0 is not rounded to 1000.
  EXPECT_EQ(
      refusal(
          "inventory.receive",
          json::Object{{"lines", json::Array{json::Object{{"stockUnitId", flour}, {"qtyMilli", 1000.0}}}}}),
      "INVARIANT: invalid inventory.receive payload: invalid type: floating point `1000.0`, expected i64");
  EXPECT_EQ(log() + shelf(flour), before);
}

TEST_F(StockPayloads, NoTextReachesARecordAtOverFourThousandCharacters) {
  // Order "p" does not exist and the lines are empty, so the text is the first thing that can be
  // refused only when it is too long.
  const auto delivery = [](std::string reference) {
    return json::Object{{"purchaseOrderId", "p"},
                        {"expectedRevision", 1},
                        {"reference", std::move(reference)},
                        {"lines", json::Array{}}};
  };
  std::string longest;
  // Each "ü" is two bytes in UTF-8, so this text is 4000 characters but 8000 bytes. It passes only
  // because the limit counts characters.
  for (int n = 0; n < 4000; ++n) longest += "ü";
  EXPECT_EQ(refusal("purchasing.receive", delivery(longest + "x")),
            "INVARIANT: purchasing.receive: `reference` is over 4000 characters");
  // Four thousand characters are read, and the handler looks for the order.
  EXPECT_EQ(refusal("purchasing.receive", delivery(longest)), "INVARIANT: no such purchase order");
}

}  // namespace
}  // namespace tessaron::test
