#pragma once

#include "model/purchase_line.h"

/// Suppliers, purchase orders and their receipts. Each is a whole document: its event's payload, stored as it
/// is. A change names the revision that it started from, 0 for a new document.
namespace tessaron {

struct Supplier {
  static constexpr std::string_view type = "purchasing.supplier_saved";
  RECORD(Supplier, cost, strict);
  FIELD(std::string, id);
  FIELD(i64, revision);
  FIELD(std::string, name);
  FIELD(std::string, email);
  FIELD(std::string, phone);
  FIELD(std::string, address);
  FIELD(std::vector<SupplierIdentifier>, identifiers, defaulted);
  FIELD(bool, archived);
};

struct SupplierSave {
  static constexpr std::string_view type = "purchasing.supplier_save";
  RECORD(SupplierSave, strict);
  FIELD(i64, expected_revision);
  FIELD(Supplier, supplier);
};

enum class PurchaseStatus { Draft, Issued, Closed, Cancelled };
WIRE_NAMES(PurchaseStatus, "draft", "issued", "closed", "cancelled");

/// What it copies of the supplier and the venue is frozen when it is issued.
struct PurchaseOrder {
  static constexpr std::string_view saved_type = "purchasing.order_saved";
  static constexpr std::string_view transitioned_type = "purchasing.order_transitioned";
  RECORD(PurchaseOrder, cost);
  FIELD(std::string, id);
  FIELD(i64, revision);
  FIELD(PurchaseStatus, status);
  FIELD(std::optional<std::string>, owner_scope,
        "Null for a local document. Once assigned, a scope is never retargeted.");
  FIELD(Supplier, supplier);
  FIELD(std::string, buyer_name);
  FIELD(
      std::optional<std::string>, delivery_addresses,
      "The venue's `venue.addresses` setting frozen as JSON text; the front end interprets and formats it.");
  FIELD(std::optional<std::string>, closure_note);  // Why its outstanding balance was closed.
  FIELD(std::string, reference);
  FIELD(std::string, note);
  FIELD(std::string, currency);
  FIELD(i64, currency_digits);
  FIELD(std::vector<PurchaseLine>, lines);
  FIELD(std::string, updated_by_staff_id);
  FIELD(
      std::optional<std::string>, issued_at, omit_absent,
      "When it was issued, which its document shows; absent on a draft, and on an order issued before this was "
      "kept.");
};

/// Creates a draft, or replaces one whole.
struct PurchaseSave {
  static constexpr std::string_view type = "purchasing.order_save";
  RECORD(PurchaseSave, strict);
  FIELD(std::string, id);
  FIELD(i64, expected_revision);
  FIELD(std::string, supplier_id);
  FIELD(std::string, reference);
  FIELD(std::string, note);
  FIELD(std::vector<PurchaseLine>, lines);
};

struct PurchaseTransition {
  static constexpr std::string_view type = "purchasing.order_transition";
  RECORD(PurchaseTransition, strict);
  FIELD(std::string, id);
  FIELD(i64, expected_revision);
  FIELD(PurchaseStatus, status);
  FIELD(std::optional<std::string>, reason, defaulted);  // Needed to close an issued order.
};

struct PurchaseReceive {
  static constexpr std::string_view type = "purchasing.receive";
  RECORD(PurchaseReceive, strict);
  FIELD(std::string, purchase_order_id);
  FIELD(i64, expected_revision);
  FIELD(std::optional<std::string>, reference);
  FIELD(std::vector<PurchaseReceiveLine>, lines);
};

/// Ties a delivery in the stock ledger to the purchase lines that it fulfils.
struct PurchaseReceipt {
  static constexpr std::string_view type = "purchasing.received";
  RECORD(PurchaseReceipt, cost);
  FIELD(std::string, receive_id);
  FIELD(std::string, purchase_order_id);
  FIELD(i64, purchase_revision);
  FIELD(std::optional<std::string>, owner_scope);
  FIELD(std::string, currency);
  FIELD(i64, currency_digits);
  FIELD(std::optional<std::string>, reference);
  FIELD(std::vector<PurchaseReceiveLine>, lines);
  FIELD(std::string, received_by_staff_id);
};

struct PurchaseReceiptView {
  RECORD(PurchaseReceiptView);
  FIELD(PurchaseReceipt, receipt, column("document"));
  FIELD(std::string, received_at);
  FIELD(std::string, business_date);
  FIELD(bool, reversed);  // Its quantities are outstanding again.
};

struct PurchasingView {
  RECORD(PurchasingView);
  FIELD(std::vector<Supplier>, suppliers);
  FIELD(std::vector<PurchaseOrder>, orders);          // The most recently changed first.
  FIELD(std::vector<PurchaseReceiptView>, receipts);  // Newest first.
};

}  // namespace tessaron
