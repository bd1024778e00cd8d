/*
 * Projects the life of a platform order onto its `external_orders` row, from receipt through
 * acceptance, courier and sync to its end. `status` is where the order stands here, while
 * `state_history` gathers timed states, so the two can differ. Receipt inserts the row and the
 * other handlers update it by id. A synced state that means the order was handed over also clears
 * its kitchen tickets.
 */
#include "model/external_order.h"

#include "db/fill.h"
#include "projection/projector.h"
#include "projection/stored/guests.h"

namespace tessaron::projection {
namespace {

// Adds one entry to the end of the history, which '$[#]' addresses, starting from an empty array
// when the column is null. It also sets `updated_at`, so handlers that call it needn't do so
// themselves.
Result<> append_external_order_state(db::Connection& db, const Event& event, const std::string& id,
                                     std::string_view state) {
  return db.run(R"sql(
    UPDATE external_orders SET updated_at = ?3,
           state_history = json_insert(COALESCE(state_history, '[]'), '$[#]', json_object('state', ?2, 'at', ?3))
     WHERE id = ?1)sql",
                id, state, event.created_at);
}

// Rejection and cancellation share this. The history gets the status's wire name, and a missing
// reason is stored as null.
Result<> end_order(db::Connection& db, const Event& event, const std::string& id, ExternalOrderStatus status,
                   const std::optional<std::string>& reason) {
  TRY(append_external_order_state(db, event, id, json::wire_name(status)));
  return db.run("UPDATE external_orders SET status = ?2, end_reason = ?3 WHERE id = ?1", id, status, reason);
}

/// What has left the venue leaves the kitchen's screens, whether or not anybody bumped it.
Result<> serve_tickets(db::Connection& db, const Event& event, const std::string& order_id) {
  // Dishes already served are skipped and so keep their earlier `served_at`. Voided ones keep
  // their kitchen state. The alias `dish` lets the inner query refer to the row being updated.
  TRY(db.run(R"sql(
    UPDATE kds_ticket_items AS dish SET kitchen_state = 'served', served_at = ?2
     WHERE kitchen_state != 'served' AND ticket_id IN (SELECT id FROM kds_tickets WHERE order_id = ?1)
       AND EXISTS (SELECT 1 FROM order_items WHERE id = dish.order_item_id AND status != 'voided'))sql",
             order_id, event.created_at));
  return db.run(
      "UPDATE kds_tickets SET status = 'served', served_at = ?2 WHERE order_id = ?1 AND status != 'served'",
      order_id, event.created_at);
}

// The whole payload is kept beside the columns filled from it. The insert has to come before the
// history entry, which is an UPDATE and would find no row.
Result<> order_received(db::Connection& db, const Event& event, const ExternalOrderReceivePayload& order) {
  auto row = db::fill<stored::ExternalOrder>(order);
  row.id = order.external_order_id;
  row.status = "pending";
  row.payload = event.payload.dump();
  row.received_at = row.updated_at = event.created_at;
  TRY(db.insert(stored::external_orders, row));
  return append_external_order_state(db, event, order.external_order_id, "pending");
}

// The history says "in_preparation" while `status` becomes "accepted". From here on
// `local_order_id` ties the platform's order to the venue's own.
Result<> order_accepted(db::Connection& db, const Event& event, const ExternalOrderAcceptedPayload& order) {
  TRY(append_external_order_state(db, event, order.external_order_id, "in_preparation"));
  return db.run(R"sql(
    UPDATE external_orders SET status = 'accepted', local_order_id = ?2, prep_time_minutes = ?3, accepted_at = ?4
     WHERE id = ?1)sql",
                order.external_order_id, order.local_order_id, order.prep_time_minutes, event.created_at);
}

Result<> order_rejected(db::Connection& db, const Event& event, const ExternalOrderRejectedPayload& order) {
  return end_order(db, event, order.external_order_id, ExternalOrderStatus::Rejected, order.reason);
}

Result<> order_cancelled(db::Connection& db, const Event& event, const ExternalOrderCancelledPayload& order) {
  return end_order(db, event, order.external_order_id, ExternalOrderStatus::Cancelled, order.reason);
}

/// An order that was paid for in advance is a sale all the same.
Result<> not_collected(db::Connection& db, const Event& event,
                       const ExternalOrderNotCollectedPayload& order) {
  // Only cash on delivery turns the status into 'cancelled'; for any other payment type IIF keeps
  // the status as it was. The end reason is set in both cases, and no history entry is added.
  return db.run(R"sql(
    UPDATE external_orders SET status = IIF(?2, 'cancelled', status), end_reason = 'not_collected', updated_at = ?3
     WHERE id = ?1)sql",
                order.external_order_id, order.payment_type == cash_on_delivery, event.created_at);
}

Result<> status_synced(db::Connection& db, const Event& event, const ExternalOrderStatusSyncedPayload& sync) {
  TRY(append_external_order_state(db, event, sync.external_order_id, sync.state));
  TRY(db.run("UPDATE external_orders SET last_synced_state = ?2 WHERE id = ?1", sync.external_order_id,
             sync.state));
  // Tickets are found by the event's own order id, so without one there is nothing to serve.
  // `status` is left alone by a sync.
  if (event.order_id && is_handed_over(sync.state)) return serve_tickets(db, event, *event.order_id);
  return {};
}

Result<> courier_assigned(db::Connection& db, const Event& event,
                          const ExternalOrderCourierAssignedPayload& courier) {
  // A detail that this event lacks keeps its earlier value, so a later event with only an arrival
  // time doesn't erase the courier's name or phone.
  return db.run(R"sql(
    UPDATE external_orders
       SET courier_name = COALESCE(?2, courier_name), courier_phone = COALESCE(?3, courier_phone),
           courier_eta_at = COALESCE(?4, courier_eta_at), updated_at = ?5
     WHERE id = ?1)sql",
                courier.external_order_id, courier.courier.courier_name, courier.courier.courier_phone,
                courier.courier.courier_eta_at, event.created_at);
}

Result<> prep_lead_set(db::Connection& db, const Event& event, const ExternalOrderPrepLeadSetPayload& lead) {
  return db.run("UPDATE external_orders SET prep_lead_minutes = ?2, updated_at = ?3 WHERE id = ?1",
                lead.external_order_id, lead.prep_lead_minutes, event.created_at);
}

}  // namespace

// Receipt is registered under an explicitly given event type, the others by their handler alone.
Projectors external_order_projectors() {
  return {on(external_order_received_type, order_received),
          on(order_accepted),
          on(order_rejected),
          on(order_cancelled),
          on(not_collected),
          on(status_synced),
          on(courier_assigned),
          on(prep_lead_set)};
}

}  // namespace tessaron::projection
