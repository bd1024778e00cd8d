/*
 * Projects customer events onto the `customers` table. Creating and editing share `row_of`, so
 * both derive the stored columns in the same way, while archiving touches only its flag and the
 * time of change.
 */
#include "model/customer.h"

#include "base/text.h"
#include "db/fill.h"
#include "projection/projector.h"
#include "projection/stored/customers.h"

namespace tessaron::projection {
namespace {

// An absent VAT treatment becomes "standard" on an edit as well as on creation. The digits are
// derived from the phone here, so the two change together.
stored::CustomerRow row_of(const Event& event, std::string_view customer_id, const CustomerFields& fields) {
  auto row = db::fill<stored::CustomerRow>(fields);
  row.id = customer_id;
  row.vat_treatment = fields.vat_treatment.value_or("standard");
  row.phone_digits = digits_of_text(fields.phone);
  row.updated_at = event.created_at;
  return row;
}

Result<> created(db::Connection& db, const Event& event, const CustomerCreatedPayload& payload) {
  return db.upsert(stored::customers, {.archived = false, .created_at = event.created_at},
                   row_of(event, payload.customer_id, payload.fields));
}

Result<> updated(db::Connection& db, const Event& event, const CustomerUpdatedPayload& payload) {
  return db.update(stored::customer_edits, row_of(event, payload.customer_id, payload.fields));
}

// Serves both directions: the payload's flag archives a customer or brings one back.
Result<> archived(db::Connection& db, const Event& event, const CustomerArchivedPayload& payload) {
  return db.run("UPDATE customers SET archived = ?2, updated_at = ?3 WHERE id = ?1", payload.customer_id,
                payload.archived, event.created_at);
}

}  // namespace

Projectors customer_projectors() {
  return {on(created), on(updated), on(archived)};
}

}  // namespace tessaron::projection
