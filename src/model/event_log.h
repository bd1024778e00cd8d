/*
 * Shapes two readings of the event log: the history of one order, and the account of a rebuild,
 * which counts what was applied and groups what was skipped by event type.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct OrderEventView {
  RECORD(
      OrderEventView,
      "One entry of an order's history. The payload rides as raw JSON: what it means on screen is the front "
      "end's vocabulary.");
  FIELD(i64, seq, "Its sequence number in the log.");
  FIELD(std::string, event_type, column("type"), "A dotted past tense, such as \"order.opened\".");
  FIELD(std::string, actor_staff_id, "Who caused it.");
  FIELD(std::string, created_at, "When it was appended.");
  FIELD(std::string, payload, "JSON text, as stored.");
};

// Grouping keeps the report short: 200 unreadable events of one type make one entry with a count
// of 200 and a single reason.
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
