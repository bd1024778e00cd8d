#include "projection/read_model.h"

#include <unordered_map>

#include "base/log.h"
#include "db/fill.h"
#include "db/sync_state.h"
#include "projection/event_log.h"
#include "projection/projector.h"
#include "projection/stored/event_log.h"

namespace tessaron::projection {
namespace {

const Projector* find_projector(std::string_view type) {
  static const auto by_type = [] {
    std::unordered_map<std::string_view, const Projector*> index;
    for (const auto& projector : all_projectors()) index.emplace(projector.type, &projector);
    return index;
  }();
  const auto found = by_type.find(type);
  return found == by_type.end() ? nullptr : found->second;
}

void count_skipped(RebuildReport& report, const Event& event, const std::string& reason) {
  log::warn("rebuild: skipping unreadable event — {}", reason);
  ++report.skipped;
  const auto kind = std::ranges::find(report.skipped_by_type, event.type, &SkippedKind::event_type);
  if (kind != report.skipped_by_type.end()) {
    ++kind->count;
  } else {
    report.skipped_by_type.push_back({.event_type = event.type, .count = 1, .reason = reason});
  }
}

Result<> replay(db::Connection& db, const Event& event, RebuildReport& report) {
  const auto applied = project_event(db, event);
  if (applied) {
    ++report.applied;
  } else if (applied.error().kind == Error::Kind::Projection) {
    count_skipped(report, event, applied.error().message);
  } else {
    return applied;
  }
  return {};
}

}  // namespace

Result<> store_event(db::Connection& db, const Event& event, std::string_view actor_staff_id,
                     std::string_view device_id) {
  auto row = db::fill<stored::LoggedEvent>(event);
  row.actor_staff_id = actor_staff_id;
  row.device_id = device_id;
  row.payload = event.payload.dump();
  TRY(db.insert(stored::order_events, row));
  return project_event(db, event);
}

Result<> project_event(db::Connection& db, const Event& event) {
  const auto* projector = find_projector(event.type);
  if (!projector)
    log::warn("ignoring unknown event type {} (epoch {}, seq {})", event.type, event.epoch, event.seq);
  if (!projector || !projector->apply) return {};
  return projector->apply(db, event);
}

Result<> clear_read_tables(db::Connection& db) {
  for (const auto table : read_tables) TRY(db.run(fmt::format("DELETE FROM {}", table)));
  return {};
}

Result<> note_skipped_events(db::Connection& db) {
  return db::write_sync_state(db, db::SyncKey::events_skipped, "true");
}

Result<RebuildReport> rebuild_read_model(db::Connection& db) {
  if (TRY(db::read_sync_state(db, db::SyncKey::events_skipped))) {
    return illegal_state(
        "this device began from a snapshot, so its log lacks the older events — a rebuild would erase them");
  }
  return db.transaction([&]() -> Result<RebuildReport> {
    RebuildReport report;
    TRY(clear_read_tables(db));
    TRY(each_logged_event(db, [&](const Event& event) { return replay(db, event, report); }));
    return report;
  });
}

}  // namespace tessaron::projection
