#include "engine/admin/close_queue.h"

#include "base/calendar.h"
#include "engine/admin/ledgers.h"
#include "json/json.h"

namespace tessaron::engine {
namespace {

/// The largest integer that survives the trip through the front end.
constexpr i64 max_revision = (i64{1} << 53) - 1;

Result<CloseStatus> status_after(std::string_view outcome) {
  if (outcome == "pushed") return CloseStatus::Pushed;
  if (outcome == "retry") return CloseStatus::Pending;
  if (outcome == "rejected") return CloseStatus::Rejected;
  return invariant("unknown close-queue outcome {}", outcome);
}

}  // namespace

Result<> store_close_document(Engine& engine, std::string_view business_date, std::string_view document) {
  // The back office would refuse either, long after the manager has gone home.
  if (!parse_date(business_date))
    return invariant("business date {} is not a date like 2026-03-28", business_date);
  if (const auto read = json::parse(document); !read) {
    return invariant("close document is not JSON: {}", read.error().message);
  }
  return engine.write_unlogged([&](db::Connection& db) {
    // A record holds values, not `revision + 1`, so the stored revision is read first.
    return db.transaction([&]() -> Result<> {
      const auto last =
          TRY(db.maybe<i64>("SELECT revision FROM close_queue WHERE business_date = ?1", business_date));
      if (last >= max_revision) return invariant("close revision exceeds the safe integer range");
      return db.upsert(ledger::close_queue, {.business_date = std::string(business_date),
                                             .revision = last.value_or(0) + 1,
                                             .payload = std::string(document),
                                             .status = CloseStatus::Pending});
    });
  });
}

Result<std::vector<CloseQueueRow>> read_close_queue(Engine& engine) {
  return engine.readers().read([](db::Connection& db) {
    return db.select<CloseQueueRow>("FROM close_queue ORDER BY business_date DESC");
  });
}

Result<bool> record_close_attempt(Engine& engine, std::string_view business_date, i64 revision,
                                  std::string_view outcome, const std::optional<std::string>& detail) {
  const auto status = TRY(status_after(outcome));
  return engine.write_unlogged([&](db::Connection& db) -> Result<bool> {
    const auto recorded =
        TRY(db.run_counting(R"sql(
    UPDATE close_queue
       SET status = ?3, attempts = attempts + 1, last_error = IIF(?3 = 'pushed', NULL, ?4),
           warnings = IIF(?3 = 'pushed', ?4, warnings), pushed_at = IIF(?3 = 'pushed', ?5, pushed_at)
     WHERE business_date = ?1 AND revision = ?2 AND status = 'pending')sql",
                            business_date, revision, status, detail, timestamp(engine.clock().now())));
    if (recorded > 0) return true;
    if (TRY(db.exists("SELECT 1 FROM close_queue WHERE business_date = ?1", business_date))) return false;
    return not_found("no queued close for {}", business_date);
  });
}

}  // namespace tessaron::engine
