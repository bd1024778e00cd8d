#pragma once

#include "engine/core/engine.h"
#include "model/daily_close.h"

/// Daily closes that wait for the back office, one for each business date. The queue is the master's own
/// bookkeeping: it leaves no event and reaches no replica.
namespace tessaron::engine {

/// Queues a date's close, or replaces it with a new revision that is pending whatever became of the last.
Result<> store_close_document(Engine& engine, std::string_view business_date, std::string_view document);

/// The newest date first.
Result<std::vector<CloseQueueRow>> read_close_queue(Engine& engine);

/// Records how a push went: "pushed" with the warnings as `detail`, or "retry" or "rejected" with the error.
/// Answers false and changes nothing unless that revision is still pending, so the late outcome of an old
/// push cannot settle a newer document.
Result<bool> record_close_attempt(Engine& engine, std::string_view business_date, i64 revision,
                                  std::string_view outcome, const std::optional<std::string>& detail);

}  // namespace tessaron::engine
