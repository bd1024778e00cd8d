/*
 * A table holds the expected shape of the stock, supply and purchasing records, and one loop
 * compares it with what the json type descriptions say at run time. keys_of turns a description
 * into a single line of text, so a renamed, moved, retyped or newly documented key shows up as a
 * string difference. A second test writes two sparsely filled views and compares the exact JSON,
 * which shows how the nullable keys of the table look when they have no value. A change to one of
 * these records therefore needs its row changed here as well.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/purchasing.h"
#include "model/stock_view.h"
#include "model/supply_usage.h"
#include "support/record_shape.h"

/// The stock, supply and purchasing records as the front end's bindings are told them: the keys in order,
/// each one's type, when a key may be left out, and which are documented.
namespace tessaron {
namespace {

using shapes::shape_of;

/// Each key as `key:type`, then `~` when the writer may leave it out, and `*` when it carries documentation.
std::string keys_of(const json::Type& record) {
  std::string keys;
  for (const auto& field : record.fields) {
    // The space goes before each key except the first, so no blank is left at either end to upset
    // the comparison.
    if (!keys.empty()) keys += ' ';
    // A question mark in the type stands for a value that may be null, and square brackets for a
    // list. A nested record is given by name only, so its own keys have to be checked in a row of
    // their own.
    keys += field.key + ":" + shape_of(field.type());
    // The order of the two marks is fixed, omission before documentation: a key with both ends in
    // ~*, as in brand:s?~*.
    if (field.may_be_omitted()) keys += '~';
    if (!field.doc.empty()) keys += '*';
  }
  return keys;
}

// The type is held as a function and called only when the test runs. The documented flag speaks of
// the record's own text, not of its keys: SupplyUsageView has false although its fromDate carries
// a star.
struct Described {
  json::TypeRef type;
  bool documented;
  std::string_view keys;
};

// Nullable and omissible are separate properties. In StockUnitView brand is s? and is written as
// null when unset, in InventoryReceiveLine it is s?~ and may be left out, and serials is [s]~, a
// list that may be left out but is not nullable. The literals of a row are joined into one string,
// so each piece but the last must end in a space.
const Described records[] = {
    {&json::type_of<StockUnitView>, true,
     "id:s* brand:s?* catalogItemId:s?* name:s?* unit:s?* onHandMilli:i64?* reservedMilli:i64* "
     "inKitchenMilli:i64* countedAt:s?* nextExpiry:s?* updatedAt:s?* location:s?* archivedAt:s?* "
     "packMilli:i64?* packCode:s?* reorderMilli:i64?* parMilli:i64?* costMilli:i64?* costSource:StockCostSource?* "
     "components:[StampedStockComponent]* yieldMilli:i64?* mode:StockMode?*"},
    {&json::type_of<StockMovementView>, true,
     "id:s* stockUnitId:s* kind:StockMoveKind* deltaMilli:i64?* countedMilli:i64?* heldMilli:i64?* "
     "packMilli:i64?* makeId:s?* reason:s?* note:s?* reference:s?* lot:s?* expiresAt:s?* "
     "unitCostMinor:i64?* receiveId:s?* reversed:b* staffId:s* createdAt:s*"},
    {&json::type_of<StockReservationView>, true,
     "orderId:s* orderNumber:i64?* orderNumberSuffix:i64?* displayCode:s?* orderType:OrderKind* channel:Channel* "
     "tableId:s?* openedAt:s* heldMilli:i64*"},
    {&json::type_of<StockSaleView>, true,
     "businessDate:s* soldMilli:i64* orderCount:i64* firstAt:s* lastAt:s*"},
    {&json::type_of<StampedStockComponent>, true, "unit:s* perMilli:i64*"},
    {&json::type_of<InventoryReceiveLine>, true,
     "stockUnitId:s?~* brand:s?~* catalogItemId:s?~* qtyMilli:i64* unitCostMinor:i64?~* lot:s?~* "
     "expiresAt:s?~* serials:[s]~* packMilli:i64?~* packCostMinor:i64?~*"},
    {&json::type_of<SupplyUsageView>, false,
     "fromDate:s* toDate:s firstTradingDate:s?* orders:i64 takeAwayOrders:i64 dineInOrders:i64 "
     "covers:i64* dineInWithoutCovers:i64* toGoPieces:i64* receiptsPrinted:i64* items:[SupplyItemUse] "
     "stock:[SupplyStockUse]"},
    {&json::type_of<SupplyItemUse>, false, "brand:s catalogItemId:s pieces:i64* toGoPieces:i64"},
    {&json::type_of<SupplyStockUse>, false,
     "stockUnitId:s catalogItemId:s? name:s? unit:s? onHandMilli:i64?* reservedMilli:i64 "
     "soldMilli:i64"},
    {&json::type_of<PurchasingView>, false,
     "suppliers:[Supplier] orders:[PurchaseOrder] receipts:[PurchaseReceiptView]"},
    {&json::type_of<Supplier>, false,
     "id:s revision:i64 name:s email:s phone:s address:s identifiers:[SupplierIdentifier] archived:b"},
    {&json::type_of<SupplierIdentifier>, false, "country:s kind:s value:s"},
    {&json::type_of<SupplierSave>, false, "expectedRevision:i64 supplier:Supplier"},
    {&json::type_of<PurchaseLine>, false,
     "id:s stockUnitId:s name:s supplierSku:s? measure:s? qtyMilli:i64 packMilli:i64? "
     "unitCostMinor:i64? packCostMinor:i64?"},
    {&json::type_of<PurchaseOrder>, false,
     "id:s revision:i64 status:PurchaseStatus ownerScope:s?* supplier:Supplier buyerName:s "
     "deliveryAddresses:s?* closureNote:s? reference:s note:s currency:s currencyDigits:i64 "
     "lines:[PurchaseLine] updatedByStaffId:s issuedAt:s?~*"},
    {&json::type_of<PurchaseSave>, false,
     "id:s expectedRevision:i64 supplierId:s reference:s note:s lines:[PurchaseLine]"},
    {&json::type_of<PurchaseTransition>, false, "id:s expectedRevision:i64 status:PurchaseStatus reason:s?"},
    {&json::type_of<PurchaseReceiveLine>, false, "purchaseLineId:s delivery:InventoryReceiveLine"},
    {&json::type_of<PurchaseReceive>, false,
     "purchaseOrderId:s expectedRevision:i64 reference:s? lines:[PurchaseReceiveLine]"},
    {&json::type_of<PurchaseReceipt>, false,
     "receiveId:s purchaseOrderId:s purchaseRevision:i64 ownerScope:s? currency:s currencyDigits:i64 "
     "reference:s? lines:[PurchaseReceiveLine] receivedByStaffId:s"},
    {&json::type_of<PurchaseReceiptView>, false,
     "receipt:PurchaseReceipt receivedAt:s businessDate:s reversed:b"},
};

TEST(StockViewTypes, GiveTheFrontEndTheirKeysInOrderAndTheDocumentationEachCarries) {
  // The checks inside do not stop the loop, so one run reports each row that differs, with the
  // record's name to find it by.
  for (const auto& record : records) {
    const auto& type = record.type();
    // Compared as two booleans, so the test fails both when expected documentation is gone and
    // when a record gains some that its row does not mention.
    EXPECT_EQ(!type.doc.empty(), record.documented) << type.name;
    // The whole line is compared, which makes the order of the keys count as much as their names.
    EXPECT_EQ(keys_of(type), record.keys) << type.name;
  }
}

/// A first count has nothing to differ from, so its change is null rather than the whole figure.
TEST(StockViewTypes, WriteEveryKeyOfAViewAndNullWhereThereIsNoValue) {
  // Never counted, no cost, bought rather than made: each says so with a null, and its recipe is empty.
  EXPECT_EQ(
      json::to_text(StockUnitView{.id = "unit:1", .reserved_milli = 0}),
      R"({"id":"unit:1","brand":null,"catalogItemId":null,"name":null,"unit":null,"onHandMilli":null,)"
      R"("reservedMilli":0,"inKitchenMilli":0,"countedAt":null,"nextExpiry":null,"updatedAt":null,)"
      R"("location":null,"archivedAt":null,"packMilli":null,"packCode":null,"reorderMilli":null,)"
      R"("parMilli":null,"costMilli":null,"costSource":null,"components":[],"yieldMilli":null,"mode":null})");
  // Members that are not named here keep their defaults: the optional ones come out as null and
  // reversed as false. The kind is written in lower case, so Count becomes "count". Since the text
  // is compared exactly, a key left out instead of written as null would fail here.
  EXPECT_EQ(
      json::to_text(StockMovementView{.id = "m",
                                      .stock_unit_id = "unit:1",
                                      .kind = StockMoveKind::Count,
                                      .counted_milli = 500,
                                      .staff_id = "s",
                                      .created_at = "t"}),
      R"({"id":"m","stockUnitId":"unit:1","kind":"count","deltaMilli":null,"countedMilli":500,)"
      R"("heldMilli":null,"packMilli":null,"makeId":null,"reason":null,"note":null,"reference":null,)"
      R"("lot":null,"expiresAt":null,"unitCostMinor":null,"receiveId":null,"reversed":false,"staffId":"s",)"
      R"("createdAt":"t"})");
}

}  // namespace
}  // namespace tessaron
