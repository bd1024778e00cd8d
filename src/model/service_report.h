/*
 * Shapes the rows of four reports: closed orders by hour, peak occupancy by hour, turns by table
 * and ticket times by station. The rows carry finished figures and have no code of their own.
 * Durations are in seconds, at the median and the ninetieth percentile. Such figures cannot be
 * added or averaged from row to row, so a wider span has to be worked out from the single
 * durations again.
 */
#pragma once

#include "json/record.h"

/// When the venue was busy and how long things took. Hours are those of the venue's wall clock.
namespace tessaron {

struct ReportHourRow {
  RECORD(ReportHourRow, "The orders that closed in one hour, and what they were billed.");
  FIELD(i64, hour, "0 to 23, on the venue's clock.");
  FIELD(i64, gross_minor);
  FIELD(i64, orders);
};

struct OccupancyRow {
  RECORD(OccupancyRow, "The most guests and dine-in orders that one hour saw at once.");
  FIELD(i64, hour, "0 to 23, on the venue's clock; laid on the business day's own axis.");
  FIELD(i64, peak_guests, "Over the dine-in orders that recorded covers. A peak: never add up the hours.");
  FIELD(i64, peak_orders, "Tables in use, which needs no cover counts.");
};

struct TableTurnRow {
  RECORD(TableTurnRow, "A turn is the life of an order at the table, not the guests' visit.");
  FIELD(std::string, table_id, "As configured; the front end finds its zone and name.");
  FIELD(i64, turns);
  FIELD(i64, p50_secs);
  FIELD(i64, p90_secs);
  FIELD(i64, guests, "Over the counted turns. Divide by `turnsWithGuests`, never by `turns`.");
  FIELD(i64, turns_with_guests, "Turns whose order recorded a guest count.");
};

// The counts in one row can differ. A ticket stamped as fired, started and ready, but not as
// served, counts in the queue and cook legs and in neither the pass nor the total.
struct ServiceTimeRow {
  RECORD(ServiceTimeRow, "A station's tickets. Each leg counts only those that were stamped at both ends.");
  FIELD(std::string, station);
  FIELD(i64, tickets, "Finished or not; each leg counts its own.");
  FIELD(i64, queue_count, "From fired to started.");
  FIELD(i64, queue_p50_secs);
  FIELD(i64, queue_p90_secs);
  FIELD(i64, cook_count, "From started to ready.");
  FIELD(i64, cook_p50_secs);
  FIELD(i64, cook_p90_secs);
  FIELD(i64, pass_count, "From ready to served.");
  FIELD(i64, pass_p50_secs);
  FIELD(i64, pass_p90_secs);
  FIELD(i64, total_count, "From fired to served.");
  FIELD(i64, total_p50_secs);
  FIELD(i64, total_p90_secs);
};

}  // namespace tessaron
