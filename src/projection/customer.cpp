#include "model/customer.h"

#include "base/text.h"
#include "projection/projector.h"

namespace tessaron::projection {
namespace {

Result<> write_fields(db::Connection& db, const Event& event, std::string_view customer_id,
                      const CustomerFields& fields) {
  return db.run(R"(
      UPDATE customers
      SET updated_at = ?2, kind = ?3, country = ?4, group_id = ?5, display_name = ?6, legal_name = ?7,
          legal_name_intl = ?8, id_number = ?9, vat_number = ?10, vat_treatment = ?11, vat_payer = ?12,
          phone = ?13, phone_digits = ?14, email = ?15, address = ?16, contact_person = ?17,
          contact_phone = ?18, note = ?19, birth_date = ?20
      WHERE id = ?1)",
                customer_id, event.created_at, fields.kind, fields.country, fields.group_id,
                fields.display_name, fields.legal_name, fields.legal_name_intl, fields.id_number,
                fields.vat_number, fields.vat_treatment.value_or("standard"), fields.vat_payer, fields.phone,
                digits_of_text(fields.phone), fields.email, fields.address, fields.contact_person,
                fields.contact_phone, fields.note, fields.birth_date);
}

Result<> created(db::Connection& db, const Event& event, const CustomerCreatedPayload& payload) {
  TRY(db.run(R"(
      INSERT OR REPLACE INTO customers (id, kind, display_name, archived, created_at, updated_at)
      VALUES (?1, ?2, ?3, 0, ?4, ?4))",
             payload.customer_id, payload.fields.kind, payload.fields.display_name, event.created_at));
  return write_fields(db, event, payload.customer_id, payload.fields);
}

Result<> updated(db::Connection& db, const Event& event, const CustomerUpdatedPayload& payload) {
  return write_fields(db, event, payload.customer_id, payload.fields);
}

Result<> archived(db::Connection& db, const Event& event, const CustomerArchivedPayload& payload) {
  return db.run("UPDATE customers SET archived = ?2, updated_at = ?3 WHERE id = ?1", payload.customer_id,
                payload.archived, event.created_at);
}

}  // namespace

Projectors customer_projectors() {
  return {on(created), on(updated), on(archived)};
}

}  // namespace tessaron::projection
