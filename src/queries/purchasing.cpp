/*
 * Reads suppliers, purchase orders and receipts back from the JSON text kept in their `document`
 * columns. Lookups by id and lists share one path: a statement yields texts, and each is parsed
 * into its model type, the first failure ending the read. The receipts of the whole book go
 * another way, selected as view rows. Delivered quantities are added up here from parsed receipts,
 * whereas the check for open orders looks into the JSON inside SQL.
 */
#include "queries/purchasing.h"

#include "json/json.h"

namespace tessaron::queries {
namespace {

/// For a statement whose one column is a document.
template <class Document>
Result<std::vector<Document>> documents(db::Connection& db, std::string_view sql, const auto&... args) {
  const auto texts = TRY(db.all<std::string>(sql, args...));
  std::vector<Document> read;
  for (const auto& text : texts) read.push_back(TRY(json::from_text<Document>(text)));
  return read;
}

// An id that matches no row gives an empty optional, not an error.
template <class Document>
Result<std::optional<Document>> document(db::Connection& db, std::string_view sql, std::string_view id) {
  auto found = TRY(documents<Document>(db, sql, id));
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

}  // namespace

Result<PurchasingView> read_purchasing_book(db::Connection& db) {
  PurchasingView book;
  book.suppliers = TRY(documents<Supplier>(db, "SELECT document FROM purchasing_suppliers ORDER BY id"));
  book.orders = TRY(
      documents<PurchaseOrder>(db, "SELECT document FROM purchase_orders ORDER BY updated_at DESC, id DESC"));
  book.receipts =
      TRY(db.select<PurchaseReceiptView>("FROM purchase_receipts ORDER BY received_at DESC, receive_id"));
  return book;
}

Result<std::optional<Supplier>> read_supplier(db::Connection& db, std::string_view supplier_id) {
  return document<Supplier>(db, "SELECT document FROM purchasing_suppliers WHERE id = ?1", supplier_id);
}

Result<std::optional<PurchaseOrder>> read_purchase_order(db::Connection& db, std::string_view order_id) {
  return document<PurchaseOrder>(db, "SELECT document FROM purchase_orders WHERE id = ?1", order_id);
}

Result<json::Map<i64>> delivered_by_line(db::Connection& db, std::string_view order_id) {
  const auto receipts = TRY(documents<PurchaseReceipt>(
      db, "SELECT document FROM purchase_receipts WHERE purchase_order_id = ?1 AND NOT reversed", order_id));
  json::Map<i64> delivered;
  for (const auto& receipt : receipts) {
    // Receipts of 1500 and 500 for one line add up to 2000. A line without deliveries has no
    // entry, rather than a zero.
    for (const auto& line : receipt.lines) delivered[line.purchase_line_id] += line.delivery.qty_milli;
  }
  return delivered;
}

Result<bool> unit_has_open_purchase_order(db::Connection& db, std::string_view unit_id) {
  // `json_each` makes a row of each order line, so one matching line is enough. The paths must
  // follow the stored key names: a path that is not there extracts NULL, which matches nothing and
  // raises no error.
  return db.exists(R"(
      SELECT 1 FROM purchase_orders p, json_each(p.document, '$.lines') line
      WHERE json_extract(p.document, '$.status') IN ('draft', 'issued')
        AND json_extract(line.value, '$.stockUnitId') = ?1)",
                   unit_id);
}

}  // namespace tessaron::queries
