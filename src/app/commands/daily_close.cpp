/*
 * Works out the close of a business date and keeps the queue of closes for the back office, all of
 * it on the master. A caller queues a date's document, lists the queue, pushes what is pending and
 * then reports each outcome with the revision it pushed.
 */
#include "queries/daily_close.h"

#include "app/command.h"
#include "engine/admin/close_queue.h"
#include "queries/business_date.h"

namespace tessaron::app {
namespace {

Result<DailyCloseView> get_daily_close(Call& call, const std::optional<std::string>& business_date) {
  return call.on_master([&](engine::Engine& engine) {
    return engine.readers().read([&](db::Connection& db) -> Result<DailyCloseView> {
      if (business_date) return queries::daily_close_view(db, *business_date);
      // Today's business date depends on the database as well as the clock, so it is found inside
      // the read, on the same connection that the view is then made from.
      return queries::daily_close_view(db, TRY(queries::current_business_date(db, call.clock().now())));
    });
  });
}
SLOW_COMMAND(get_daily_close, "businessDate", "The close of a business date, or of today. Master only.");

Result<> close_queue_put(Call& call, const std::string& business_date, const std::string& payload) {
  return call.on_master(
      [&](engine::Engine& engine) { return engine::store_close_document(engine, business_date, payload); });
}
COMMAND(close_queue_put, "businessDate, payload",
        "Queues a date's close for the back office, in place of an earlier one. Master only.");

MASTER_COMMAND(Slow, close_queue_list, engine::read_close_queue,
               "Every queued close, the newest date first. Master only.");

Result<bool> close_queue_record_attempt(Call& call, const std::string& business_date, i64 revision,
                                        const std::string& outcome,
                                        const std::optional<std::string>& detail) {
  // The revision ties the outcome to the document that was pushed. If revision 4 takes the place
  // of 3 while 3 is being pushed, the report for 3 answers false and does not settle 4.
  return call.on_master([&](engine::Engine& engine) {
    return engine::record_close_attempt(engine, business_date, revision, outcome, detail);
  });
}
COMMAND(close_queue_record_attempt, "businessDate, revision, outcome, detail",
        "Records a push as `pushed`, `retry` or `rejected`. False when that revision is no longer pending. "
        "Master only.");

}  // namespace
}  // namespace tessaron::app
