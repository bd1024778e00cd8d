#include "queries/purchasing.h"

#include "base/ids.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

constexpr auto changed = "ILLEGAL_STATE: this document changed — reload before saving";

/// A draft for 10 kg of flour at 200 lies ready, at revision 1.
class Purchasing : public StockTest {
 protected:
  Purchasing() {
    set("venue.currency", "eur");
    set("venue.currencyDigits", "2");
    submit("purchasing.supplier_save", supplier_save(0));
    submit("purchasing.order_save", order_save(0));
  }

  Object supplier_save(i64 revision, const Payload& more = "{}") const {
    const Object supplier{{"id", supplier_id}, {"revision", 99}, {"name", " Mill "}, {"email", ""},
                          {"phone", ""},       {"address", ""},  {"archived", false}};
    return {{"expectedRevision", revision}, {"supplier", with(supplier, more)}};
  }

  Object order_save(i64 revision, const Payload& more_of_line = "{}") const {
    const Object line{{"id", line_id},   {"stockUnitId", flour}, {"name", "?"},
                      {"measure", "kg"}, {"qtyMilli", 10000},    {"unitCostMinor", 200}};
    return {{"id", order_id},
            {"expectedRevision", revision},
            {"supplierId", supplier_id},
            {"reference", ""},
            {"note", ""},
            {"lines", Array{with(line, more_of_line)}}};
  }

  Object transition(i64 revision, std::string_view status, std::optional<std::string> reason = {}) const {
    return {{"id", order_id}, {"expectedRevision", revision}, {"status", status}, {"reason", reason}};
  }

  /// Against the issued order, with one line for each quantity.
  Object delivery(std::initializer_list<i64> quantities_milli) const {
    Array lines;
    for (const auto qty_milli : quantities_milli) {
      const Object goods{{"stockUnitId", flour}, {"qtyMilli", qty_milli}, {"unitCostMinor", 210}};
      lines.push_back(Object{{"purchaseLineId", line_id}, {"delivery", goods}});
    }
    return {{"purchaseOrderId", order_id}, {"expectedRevision", 2}, {"lines", lines}};
  }

  PurchasingView book() { return must(queries::read_purchasing_book(db())); }

  const std::string flour = track("Flour");
  const std::string supplier_id = new_id();
  const std::string order_id = new_id();
  const std::string line_id = new_id();
};

TEST_F(Purchasing, AnOrderIsReceivedInPartReversedAndClosed) {
  constexpr auto too_much = "INVARIANT: delivery exceeds the outstanding purchase quantity";
  set("venue.name", "Bistro");
  submit("purchasing.order_transition", transition(1, "issued"));
  const auto first = submit("purchasing.receive", delivery({4000}));
  EXPECT_EQ(types_of(first), "inventory.received purchasing.received");
  EXPECT_EQ(shelf(flour) + " " + cost(flour), "4000|0 210000|receive");
  EXPECT_EQ(refusal("purchasing.receive", delivery({3000, 3001})), too_much);
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "cancelled")),
            "ILLEGAL_STATE: this order has deliveries — close its outstanding balance");

  submit("inventory.unreceive", Object{{"receiveId", made(first, "receiveId")}});
  clock.advance(std::chrono::minutes(1));
  submit("purchasing.receive", delivery({3000, 6000}));
  EXPECT_EQ(shelf(flour), "9000|0");
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "closed", " ")),
            "INVARIANT: closing the outstanding balance needs a reason");
  submit("purchasing.order_transition", transition(2, "closed", " short "));

  const auto [suppliers, orders, receipts] = book();
  const auto& order = orders.at(0);
  EXPECT_EQ(fmt::format("{} {} {} {} {}", order.supplier.name, order.buyer_name, order.currency,
                        order.lines.at(0).name, order.closure_note.value()),
            "Mill Bistro EUR Flour short");
  EXPECT_FALSE(receipts.at(0).reversed);
  EXPECT_TRUE(receipts.at(1).reversed);
  EXPECT_EQ(refusal("purchasing.order_transition", transition(3, "issued")),
            "ILLEGAL_STATE: invalid purchase-order transition");
}

TEST_F(Purchasing, AStaleRevisionChangesNothing) {
  const auto before = json::to_text(book());
  EXPECT_EQ(refusal("purchasing.supplier_save", supplier_save(0, R"({"name":"Other"})")), changed);
  EXPECT_EQ(refusal("purchasing.order_save", order_save(0, R"({"qtyMilli":1})")), changed);
  EXPECT_EQ(refusal("purchasing.order_transition", transition(2, "issued")), changed);
  EXPECT_EQ(refusal("purchasing.receive", delivery({1000})), changed);
  EXPECT_EQ(json::to_text(book()), before);
}

TEST_F(Purchasing, BadLinesAreRefused) {
  const std::pair<const char*, std::string> cases[] = {
      {R"({"id":"line-1"})", "a purchasing id must be a UUID"},
      {R"({"qtyMilli":0})", "purchase quantity must be a positive safe integer"},
      {R"({"unitCostMinor":-1})", "purchase cost must be a non-negative safe integer"},
      {R"({"qtyMilli":1,"unitCostMinor":9007199254741})", "purchase amount exceeds the supported range"},
      {R"({"packMilli":0,"packCostMinor":1})", "purchase pack amount exceeds the supported range"},
      {R"({"packMilli":3000})", "order a whole number of packs"},
      {R"({"packMilli":5000,"packCostMinor":1003})", "unit cost does not match the pack quote"},
      {R"({"packCostMinor":1000})", "a pack quote needs a pack size"},
      {R"({"stockUnitId":"unit:x"})", "purchase line is not an active stock unit"},
      {R"({"measure":null})", "the stock unit's measure changed — reload the line"},
  };
  for (const auto& [members, message] : cases) {
    EXPECT_EQ(refusal("purchasing.order_save", order_save(1, members)), "INVARIANT: " + message);
  }
  submit("purchasing.order_save",
         order_save(
             1, R"({"id":"{0A2B38B3-3821-7001-8ddc-ee2b07b73aa5}","packMilli":5000,"packCostMinor":1002})"));
}

TEST_F(Purchasing, IssuingChecksTheSupplierAndTheCurrencyAgain) {
  set("venue.currency", "USD");
  EXPECT_EQ(refusal("purchasing.order_transition", transition(1, "issued")),
            "INVARIANT: venue currency changed — save the draft in the current currency first");
  EXPECT_EQ(refusal("purchasing.supplier_save",
                    supplier_save(1, R"({"identifiers":[[" ge","VAT","1"],["GE","VAT"," 1 "]]})")),
            "INVARIANT: supplier identifiers need a country, type and value, without duplicates");
  submit("purchasing.supplier_save", supplier_save(1, R"({"archived":true})"));
  EXPECT_EQ(refusal("purchasing.order_transition", transition(1, "issued")),
            "INVARIANT: this supplier is archived");
  set("purchasing.authority", "backoffice");
  EXPECT_EQ(refusal("purchasing.order_save"), "ILLEGAL_STATE: the backoffice owns purchasing approval");
}

TEST_F(Purchasing, AnOpenOrderHoldsItsUnitsAsTheyAre) {
  const Object unit{{"stockUnitId", flour}};
  EXPECT_EQ(refusal("inventory.untrack", unit),
            "INVARIANT: an open purchase order depends on this unit — close it before archiving");
  EXPECT_EQ(
      refusal("inventory.update_unit", with(unit, R"({"unit":"g"})")),
      "INVARIANT: an open purchase order depends on this unit — close it before changing the measure or "
      "production mode");
  submit("inventory.update_unit", with(unit, R"({"unit":"KG"})"));
  submit("purchasing.order_transition", transition(1, "cancelled"));
  submit("inventory.untrack", unit);
}

}  // namespace
}  // namespace tessaron::test
