/*
 * Keeps the `checks` and `check_lines` tables in step with split and unsplit events: a split
 * writes each check followed by its lines, and an unsplit deletes all of an order's checks.
 */
#include "model/check.h"

#include "db/fill.h"
#include "projection/projector.h"
#include "projection/stored/tenders.h"

namespace tessaron::projection {
namespace {

Result<> order_split(db::Connection& db, const Event& event, const std::string& order_id,
                     const OrderSplitEventPayload& split) {
  for (const auto& check : split.checks) {
    auto row = db::fill<stored::Check>(check);
    row.id = check.check_id;
    row.order_id = order_id;
    row.created_at = event.created_at;
    TRY(db.upsert(stored::checks, row));
    for (const auto& line : check.lines)
      TRY(db.upsert(stored::check_lines, {.check_id = check.check_id}, line));
  }
  return {};
}

Result<> order_unsplit(db::Connection& db, const Event&, const std::string& order_id,
                       const OrderUnsplitEventPayload&) {
  // The lines go first because they are found through their checks. With the checks already
  // deleted, the subquery would match nothing and the lines would stay behind.
  TRY(db.run("DELETE FROM check_lines WHERE check_id IN (SELECT id FROM checks WHERE order_id = ?1)",
             order_id));
  return db.run("DELETE FROM checks WHERE order_id = ?1", order_id);
}

}  // namespace

Projectors check_projectors() {
  return {on(order_split), on(order_unsplit)};
}

}  // namespace tessaron::projection
