#include "model/purchasing.h"

#include "projection/projector.h"

namespace tessaron::projection {
namespace {

Result<> supplier_saved(db::Connection& db, const Event& event, const Supplier& supplier) {
  return db.run(R"(
      INSERT INTO purchasing_suppliers (id, document) VALUES (?1, ?2)
      ON CONFLICT (id) DO UPDATE SET document = ?2)",
                supplier.id, event.payload.dump());
}

Result<> purchase_order_changed(db::Connection& db, const Event& event, const PurchaseOrder& order) {
  return db.run(R"(
      INSERT INTO purchase_orders (id, document, updated_at) VALUES (?1, ?2, ?3)
      ON CONFLICT (id) DO UPDATE SET document = ?2, updated_at = ?3)",
                order.id, event.payload.dump(), event.created_at);
}

Result<> purchase_received(db::Connection& db, const Event& event, const PurchaseReceipt& receipt) {
  return db.run(R"(
      INSERT INTO purchase_receipts (receive_id, purchase_order_id, document, received_at, business_date)
      VALUES (?1, ?2, ?3, ?4, ?5))",
                receipt.receive_id, receipt.purchase_order_id, event.payload.dump(), event.created_at,
                event.business_date);
}

}  // namespace

Projectors purchasing_projectors() {
  return {
      on(supplier_saved),
      on(PurchaseOrder::saved_type, purchase_order_changed),
      on(PurchaseOrder::transitioned_type, purchase_order_changed),
      on(purchase_received),
  };
}

}  // namespace tessaron::projection
