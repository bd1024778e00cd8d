// A platform order keeps the latest request of each kind as JSON, in a column of its own. The outcome of a
// request that has since been replaced changes nothing.
#include "model/external_request.h"

#include "projection/projector.h"

namespace tessaron::projection {
namespace {

Result<> store_request(db::Connection& db, const Event& event, std::string_view column, const auto& asked) {
  return db.run(fmt::format("UPDATE external_orders SET {} = ?2, updated_at = ?3 WHERE id = ?1", column),
                asked.external_order_id, json::to_text(asked.request), event.created_at);
}

Result<> store_failure(db::Connection& db, const Event& event, std::string_view column, const auto& failure) {
  const auto sql = fmt::format(R"sql(
    UPDATE external_orders SET {0} = json_set({0}, '$.error', ?3), updated_at = ?4
     WHERE id = ?1 AND json_extract({0}, '$.requestId') = ?2)sql",
                               column);
  return db.run(sql, failure.external_order_id, failure.request_id, failure.error, event.created_at);
}

Result<> decision_requested(db::Connection& db, const Event& event,
                            const ExternalDecisionRequestedPayload& asked) {
  return store_request(db, event, "decision_request", asked);
}

Result<> decision_failed(db::Connection& db, const Event& event,
                         const ExternalDecisionFailedPayload& failure) {
  return store_failure(db, event, "decision_request", failure);
}

Result<> ready_soon_requested(db::Connection& db, const Event& event,
                              const ExternalReadySoonRequestedPayload& asked) {
  return store_request(db, event, "ready_soon", asked);
}

Result<> ready_soon_failed(db::Connection& db, const Event& event,
                           const ExternalReadySoonFailedPayload& failure) {
  return store_failure(db, event, "ready_soon", failure);
}

Result<> ready_soon_sent(db::Connection& db, const Event& event, const ExternalReadySoonSentPayload& sent) {
  return db.run(R"sql(
    UPDATE external_orders
       SET ready_soon = json_remove(json_set(ready_soon, '$.sentAt', ?3), '$.error'), updated_at = ?4
     WHERE id = ?1 AND json_extract(ready_soon, '$.requestId') = ?2)sql",
                sent.external_order_id, sent.request_id, sent.sent_at, event.created_at);
}

Result<> cancel_requested(db::Connection& db, const Event& event,
                          const ExternalCancelRequestedPayload& asked) {
  return store_request(db, event, "cancel_request", asked);
}

Result<> cancel_failed(db::Connection& db, const Event& event, const ExternalCancelFailedPayload& failure) {
  return store_failure(db, event, "cancel_request", failure);
}

}  // namespace

Projectors external_request_projectors() {
  return {on(decision_requested), on(decision_failed),  on(ready_soon_requested), on(ready_soon_failed),
          on(ready_soon_sent),    on(cancel_requested), on(cancel_failed)};
}

}  // namespace tessaron::projection
