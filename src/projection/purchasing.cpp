/*
 * Folds supplier and purchasing events into tables that keep the whole payload as a document
 * beside a few columns lifted from it. Suppliers and purchase orders are upserted by id, while a
 * receipt is inserted.
 */
#include "model/purchasing.h"

#include "projection/projector.h"
#include "projection/stored/stock.h"

namespace tessaron::projection {
namespace {

Result<> supplier_saved(db::Connection& db, const Event& event, const Supplier& supplier) {
  return db.upsert(stored::suppliers, {.id = supplier.id, .document = event.payload.dump()});
}

// Serves both the saved and the transitioned type, so either payload has to carry the whole order:
// its document replaces the stored one, with no merging.
Result<> purchase_order_changed(db::Connection& db, const Event& event, const PurchaseOrder& order) {
  return db.upsert(stored::purchase_orders,
                   {.id = order.id, .document = event.payload.dump(), .updated_at = event.created_at});
}

Result<> purchase_received(db::Connection& db, const Event& event, const PurchaseReceipt& receipt) {
  return db.insert(stored::purchase_receipts, {.receive_id = receipt.receive_id,
                                               .purchase_order_id = receipt.purchase_order_id,
                                               .document = event.payload.dump(),
                                               .received_at = event.created_at,
                                               .business_date = event.business_date});
}

}  // namespace

// Two types share `PurchaseOrder`, so their rows name the type; the others take `Payload::type`.
Projectors purchasing_projectors() {
  return {
      on(supplier_saved),
      on(PurchaseOrder::saved_type, purchase_order_changed),
      on(PurchaseOrder::transitioned_type, purchase_order_changed),
      on(purchase_received),
  };
}

}  // namespace tessaron::projection
