// A platform order keeps the latest request of each kind as JSON, in a column of its own. The outcome of a
// request that has since been replaced changes nothing.
#include "model/external_request.h"

#include "projection/projector.h"

namespace tessaron::projection {
namespace {

/// Keeps the latest request of a kind in its column.
template <json::Name column, class Asked>
Result<> requested(db::Connection& db, const Event& event, const Asked& asked) {
  static const auto sql =
      fmt::format("UPDATE external_orders SET {} = ?2, updated_at = ?3 WHERE id = ?1", column.text);
  return db.run(sql, asked.external_order_id, json::to_text(asked.request), event.created_at);
}

/// Marks the request of a kind as failed, unless a later one has replaced it.
template <json::Name column, class Failure>
Result<> failed(db::Connection& db, const Event& event, const Failure& failure) {
  static const auto sql = fmt::format(R"sql(
    UPDATE external_orders SET {0} = json_set({0}, '$.error', ?3), updated_at = ?4
     WHERE id = ?1 AND json_extract({0}, '$.requestId') = ?2)sql",
                                      column.text);
  return db.run(sql, failure.external_order_id, failure.request_id, failure.error, event.created_at);
}

Result<> ready_soon_sent(db::Connection& db, const Event& event, const ExternalReadySoonSentPayload& sent) {
  return db.run(R"sql(
    UPDATE external_orders
       SET ready_soon = json_remove(json_set(ready_soon, '$.sentAt', ?3), '$.error'), updated_at = ?4
     WHERE id = ?1 AND json_extract(ready_soon, '$.requestId') = ?2)sql",
                sent.external_order_id, sent.request_id, sent.sent_at, event.created_at);
}

}  // namespace

Projectors external_request_projectors() {
  return {on(requested<"decision_request", ExternalDecisionRequestedPayload>),
          on(failed<"decision_request", ExternalDecisionFailedPayload>),
          on(requested<"ready_soon", ExternalReadySoonRequestedPayload>),
          on(failed<"ready_soon", ExternalReadySoonFailedPayload>),
          on(ready_soon_sent),
          on(requested<"cancel_request", ExternalCancelRequestedPayload>),
          on(failed<"cancel_request", ExternalCancelFailedPayload>)};
}

}  // namespace tessaron::projection
