// Forgetting who a platform order was for. This is the one projector that writes to the log as well, on every
// device that holds a copy: otherwise a rebuild would bring the personal data back.
#include <limits>

#include "model/external_order.h"
#include "model/order.h"
#include "projection/projector.h"
#include "projection/read_model.h"

namespace tessaron::projection {
namespace {

/// A received order is stored as it came, so it may be in the array form, where these four have fixed places.
constexpr std::string_view payload_without_customer = R"sql(
    json_replace(json_remove(payload, '$.customerName', '$.customerPhone', '$.customerNote', '$.deliveryAddress'),
                 '$[12]', NULL, '$[13]', NULL, '$[14]', NULL, '$[16]', NULL))sql";

/// Where in the log a redaction stands. The events after it were not there to be redacted.
struct Before {
  i64 epoch = std::numeric_limits<i64>::max();
  i64 seq = std::numeric_limits<i64>::max();
};

Result<> forget_customer_in_log(db::Connection& db, const std::string& id) {
  return db.run(fmt::format(R"sql(
    UPDATE order_events SET payload = {}
     WHERE type = 'external_order.received'
       AND COALESCE(json_extract(payload, '$.externalOrderId'), json_extract(payload, '$[0]')) = ?1)sql",
                            payload_without_customer),
                id);
}

/// A rebuild has the later events before it too, and must leave them as the first run did.
Result<> forget_courier_in_log(db::Connection& db, const std::string& id, Before before) {
  return db.run(R"sql(
    UPDATE order_events SET payload = json_remove(payload, '$.courierName', '$.courierPhone')
     WHERE type = 'external_order.courier_assigned' AND json_extract(payload, '$.externalOrderId') = ?1
       AND (epoch, seq) < (?2, ?3))sql",
                id, before.epoch, before.seq);
}

Result<> forget_notes_in_log(db::Connection& db, const std::string& order_id, Before before) {
  return db.run(R"sql(
    UPDATE order_events SET payload = json_remove(payload, '$.note', '$.customerNote')
     WHERE order_id = ?1 AND type IN (?4, ?5) AND (+epoch, seq) < (?2, ?3))sql",
                order_id, before.epoch, before.seq, OrderOpenedPayload::type, OrderUpdatedPayload::type);
}

Result<> forget_customer(db::Connection& db, const Event& event, const std::string& id) {
  TRY(db.run(fmt::format(R"sql(
    UPDATE external_orders
       SET customer_name = NULL, customer_phone = NULL, customer_note = NULL, payload = {}, updated_at = ?2
     WHERE id = ?1)sql",
                         payload_without_customer),
             id, event.created_at));
  return forget_customer_in_log(db, id);
}

Result<> forget_courier(db::Connection& db, const Event& event, const std::string& id) {
  TRY(db.run("UPDATE external_orders SET courier_name = NULL, courier_phone = NULL WHERE id = ?1", id));
  return forget_courier_in_log(db, id, {event.epoch, event.seq});
}

Result<> forget_notes(db::Connection& db, const Event& event, const std::string& order_id) {
  TRY(db.run("UPDATE orders SET note = NULL, customer_note = NULL, updated_at = ?2 WHERE id = ?1", order_id,
             event.created_at));
  return forget_notes_in_log(db, order_id, {event.epoch, event.seq});
}

Result<> redacted(db::Connection& db, const Event& event, const ExternalOrderRedactedPayload& order) {
  TRY(forget_customer(db, event, order.external_order_id));
  TRY(forget_courier(db, event, order.external_order_id));
  if (order.local_order_id) TRY(forget_notes(db, event, *order.local_order_id));
  return {};
}

struct RedactedOrder {
  RECORD(RedactedOrder);
  FIELD(std::string, id);
  FIELD(std::optional<std::string>, local_order_id);
};

}  // namespace

Result<> carry_redactions_into_log(db::Connection& db) {
  // Only a redaction takes from a row what its received event still holds.
  const auto orders = TRY(db.all<RedactedOrder>(R"sql(
    SELECT DISTINCT e.id, e.local_order_id
      FROM order_events ev
      JOIN external_orders e
        ON e.id = COALESCE(json_extract(ev.payload, '$.externalOrderId'), json_extract(ev.payload, '$[0]'))
     WHERE ev.type = 'external_order.received'
       AND ((e.customer_name IS NULL AND IFNULL(json_type(ev.payload, '$.customerName'), 'null') != 'null')
         OR (e.customer_phone IS NULL AND IFNULL(json_type(ev.payload, '$.customerPhone'), 'null') != 'null')
         OR (e.customer_note IS NULL AND IFNULL(json_type(ev.payload, '$.customerNote'), 'null') != 'null')
         OR (e.customer_name IS NULL AND IFNULL(json_type(ev.payload, '$[12]'), 'null') != 'null')
         OR (e.customer_phone IS NULL AND IFNULL(json_type(ev.payload, '$[13]'), 'null') != 'null')
         OR (e.customer_note IS NULL AND IFNULL(json_type(ev.payload, '$[14]'), 'null') != 'null')
         OR (IFNULL(json_type(e.payload, '$.deliveryAddress'), 'null') = 'null'
             AND IFNULL(json_type(ev.payload, '$.deliveryAddress'), 'null') != 'null')
         OR (IFNULL(json_type(e.payload, '$[16]'), 'null') = 'null'
             AND IFNULL(json_type(ev.payload, '$[16]'), 'null') != 'null')))sql"));
  for (const auto& order : orders) {
    TRY(forget_customer_in_log(db, order.id));
    TRY(forget_courier_in_log(db, order.id, {}));
    if (order.local_order_id) TRY(forget_notes_in_log(db, *order.local_order_id, {}));
  }
  return {};
}

Projectors external_redaction_projectors() {
  return {on(redacted)};
}

}  // namespace tessaron::projection
