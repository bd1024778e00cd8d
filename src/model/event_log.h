#pragma once

#include "json/record.h"

namespace tessaron {

struct OrderEventView {
  RECORD(OrderEventView, "One entry of an order's history.");
  FIELD(i64, seq);
  FIELD(std::string, event_type);
  FIELD(std::string, actor_staff_id);
  FIELD(std::string, created_at);
  FIELD(std::string, payload, "JSON text, as stored.");
};

struct SkippedKind {
  RECORD(SkippedKind, "One event type that this build could not read, and how many of them.");
  FIELD(std::string, event_type);
  FIELD(i64, count);
  FIELD(std::string, reason, "Why the first of them failed.");
};

struct RebuildReport {
  RECORD(RebuildReport);
  FIELD(i64, applied);
  FIELD(i64, skipped);
  FIELD(std::vector<SkippedKind>, skipped_by_type, "In the order in which each type was first skipped.");
};

}  // namespace tessaron
