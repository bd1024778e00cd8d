/*
 * Builds four reports from order and kitchen ticket rows, two for a single business date and two
 * for a range of dates. Each one selects records, turns their timestamps into instants through
 * `instant_of`, folds them into an ordered map keyed by local hour, table or station, and flattens
 * that map, so rows come out sorted by key. The hour reports need the venue's zone before they
 * read any order. The range reports gather elapsed seconds in `Durations` and ask for its summary
 * once all rows are in. A failed query ends a report through `TRY`.
 */
#include "queries/service_report.h"

#include <algorithm>
#include <map>

#include "config/time_zone.h"
#include "projection/order_totals.h"
#include "queries/business_date.h"

namespace tessaron::queries {
namespace {

using namespace std::chrono_literals;
using Stamp = std::optional<std::string>;

// The hour is written into a row only here, from its key, so callers fill in figures alone. An
// hour without an entry gives no row.
template <class Row>
std::vector<Row> rows_by_hour(std::map<int, Row> hours) {
  std::vector<Row> rows;
  for (auto& [hour, row] : hours) {
    row.hour = hour;
    rows.push_back(row);
  }
  return rows;
}

/// A party that sits down or, with negative figures, gets up.
struct RoomChange {
  Instant at;
  i64 guests;
  i64 orders;
};

/// How long a party sat, from `orders`.
struct Stay {
  RECORD(Stay);
  FIELD(Stamp, opened_at);
  FIELD(Stamp, closed_at);
  FIELD(i64, guests, computed("COALESCE(guest_count, 0)"));
};

/// In the order of time. Within one second, arrivals come first.
Result<std::vector<RoomChange>> room_changes(db::Connection& db, std::string_view date) {
  // The text does not depend on the date, which is bound as ?1, so one copy serves every call.
  static const auto clauses = fmt::format(
      "FROM orders o WHERE business_date = ?1 AND order_type = 'dine_in' AND {}", order_counts_sql);
  const auto visits = TRY(db.select<Stay>(clauses, date));

  std::vector<RoomChange> changes;
  for (const auto& [opened_at, closed_at, guests] : visits) {
    const auto opened = instant_of(opened_at);
    // A departure without its arrival would pull the counts too low, so a visit with no opening
    // time adds neither.
    if (!opened) continue;
    changes.push_back({floor<std::chrono::seconds>(*opened), guests, 1});
    if (const auto closed = instant_of(closed_at)) {
      // A closing time before the opening is raised to it, so the pair still nets out to zero.
      // Without a closing time the party stays in the counts up to the last change.
      changes.push_back({floor<std::chrono::seconds>(std::max(*closed, *opened)), -guests, -1});
    }
  }
  // At equal times the key is -1 for an arrival and 1 for a departure. A party that opens and
  // closes within one second is therefore added before it is taken away.
  std::ranges::stable_sort(changes, {},
                           [](const auto& change) { return std::pair(change.at, -change.orders); });
  return changes;
}

/// How long something took, each time that it is known.
class Durations {
 public:
  void add(std::optional<i64> seconds) {
    if (seconds) seconds_.push_back(*seconds);
  }

  /// How many there are, their median and their 90th percentile.
  std::tuple<i64, i64, i64> summary() {
    // `nearest_rank` reads by position, so the sort has to come first.
    std::ranges::sort(seconds_);
    return {std::ssize(seconds_), nearest_rank(50), nearest_rank(90)};
  }

 private:
  i64 nearest_rank(std::size_t percent) const {
    if (seconds_.empty()) return 0;
    // The rank is rounded up: with 5 values the median is (250 + 99) / 100 = 3, the third
    // smallest, and with 10 the 90th percentile is the ninth. One value gives rank 1, so the index
    // never falls below zero.
    const auto rank = (seconds_.size() * percent + 99) / 100;
    return seconds_[rank - 1];
  }

  std::vector<i64> seconds_;
};

struct TableTally {
  TableTurnRow row;
  Durations turns;
};

struct StationTally {
  i64 tickets = 0;
  Durations queue, cook, pass, total;
};

/// A closed order `o`; its total is worked out where it is read.
struct Bill {
  RECORD(Bill);
  FIELD(Stamp, closed_at);
  FIELD(i64, total_minor, computed(projection::order_total_sql().c_str()));
};

/// A table's sitting, from `orders`.
struct Turn {
  RECORD(Turn);
  FIELD(std::string, table_id);
  FIELD(Stay, stay, flatten);
};

/// A kitchen ticket's times, from `kds_tickets t`.
struct TicketTimes {
  RECORD(TicketTimes);
  FIELD(std::string, station, column("t.station"));
  FIELD(Stamp, fired_at, column("t.fired_at"));
  FIELD(Stamp, started_at, column("t.started_at"));
  FIELD(Stamp, ready_at, column("t.ready_at"));
  FIELD(Stamp, served_at, column("t.served_at"));
};

}  // namespace

std::optional<Instant> instant_of(const std::optional<std::string>& timestamp) {
  return timestamp ? parse_timestamp(*timestamp) : std::nullopt;
}

std::optional<i64> seconds_between(std::optional<Instant> start, std::optional<Instant> end) {
  if (!start || !end) return std::nullopt;
  // Whole seconds only; a negative result counts as unknown, not as zero, so it cannot drag a
  // percentile down.
  const i64 seconds = (*end - *start) / 1s;
  return seconds < 0 ? std::nullopt : std::optional(seconds);
}

Result<std::vector<ReportHourRow>> hourly_report(db::Connection& db, std::string_view business_date) {
  const auto zone = TRY(config::venue_zone(db));
  const auto bills =
      TRY(db.select<Bill>("FROM orders o WHERE business_date = ?1 AND status = 'closed'", business_date));

  std::map<int, ReportHourRow> hours;
  for (const auto& bill : bills) {
    const auto closed = instant_of(bill.closed_at);
    if (!closed) continue;
    auto& hour = hours[local_hour_of(zone, *closed)];
    hour.gross_minor += bill.total_minor;
    ++hour.orders;
  }
  return rows_by_hour(std::move(hours));
}

Result<std::vector<OccupancyRow>> occupancy_report(db::Connection& db, std::string_view business_date) {
  const auto zone = TRY(config::venue_zone(db));
  const auto changes = TRY(room_changes(db, business_date));

  std::map<int, OccupancyRow> hours;
  i64 guests = 0;
  i64 orders = 0;
  const auto look_at_room = [&](Instant time) {
    auto& hour = hours[local_hour_of(zone, time)];
    hour.peak_guests = std::max(hour.peak_guests, guests);
    hour.peak_orders = std::max(hour.peak_orders, orders);
  };

  // This starting value never reaches the map: `orders` is 0 until the first change, so the hourly
  // loop does not run from it.
  Instant last_change;
  for (const auto& change : changes) {
    // Whoever is seated stays through the quiet hours, and into the hour of the next change.
    const auto quiet_until = std::min<Instant>(change.at, last_change + 24h);
    // Seated at 18:30 with the next change at 21:10, this looks at 18:30, 19:30 and 20:30, and the
    // line below covers 21:10. The cap of 24 hours bounds the steps, however far apart two changes
    // are.
    for (auto time = last_change; orders > 0 && time < quiet_until; time += 1h) look_at_room(time);
    // The room before the change counts too: a last party leaving at 21:10 still shows in the peak
    // of that hour.
    look_at_room(change.at);

    // The guest sum is held at zero or above. `orders` needs no such hold, since each departure
    // sorts after its own arrival.
    guests = std::max<i64>(guests + change.guests, 0);
    orders += change.orders;
    look_at_room(change.at);
    last_change = change.at;
  }
  return rows_by_hour(std::move(hours));
}

Result<std::vector<TableTurnRow>> table_turns_report(db::Connection& db, DateRange range) {
  const auto turns = TRY(db.select<Turn>(R"sql(
      FROM orders
     WHERE business_date BETWEEN ?1 AND ?2
       AND status = 'closed' AND order_type = 'dine_in' AND table_id IS NOT NULL)sql",
                                         range.from, range.to));

  std::map<std::string, TableTally> tables;
  for (const auto& [table_id, stay] : turns) {
    const auto seconds = seconds_between(instant_of(stay.opened_at), instant_of(stay.closed_at));
    // This comes before the map is touched, so a sitting of unknown length adds no guests and
    // creates no table.
    if (!seconds) continue;
    auto& table = tables[table_id];
    table.turns.add(seconds);
    // A sitting without guests still counts as a turn. Sittings of 4, 0 and 2 guests give 3 turns,
    // 6 guests and 2 turns with guests.
    if (stay.guests <= 0) continue;
    table.row.guests += stay.guests;
    ++table.row.turns_with_guests;
  }

  std::vector<TableTurnRow> rows;
  for (auto& [table_id, table] : tables) {
    auto& row = rows.emplace_back(table.row);
    row.table_id = table_id;
    std::tie(row.turns, row.p50_secs, row.p90_secs) = table.turns.summary();
  }
  return rows;
}

Result<std::vector<ServiceTimeRow>> service_times_report(db::Connection& db, DateRange range) {
  const auto tickets = TRY(db.select<TicketTimes>(R"sql(
      FROM orders o CROSS JOIN kds_tickets t ON t.order_id = o.id
     WHERE o.business_date BETWEEN ?1 AND ?2 AND o.status != 'voided')sql",
                                                  range.from, range.to));

  std::map<std::string, StationTally> stations;
  for (const auto& [name, fired_at, started_at, ready_at, served_at] : tickets) {
    const auto fired = instant_of(fired_at);
    const auto started = instant_of(started_at);
    const auto ready = instant_of(ready_at);
    const auto served = instant_of(served_at);
    auto& station = stations[name];
    // The ticket counts even if none of its times is known. Each stage is judged alone: with only
    // `fired_at` and `served_at`, a ticket adds to `total` and to no other stage, so the stage
    // counts can differ.
    ++station.tickets;
    station.queue.add(seconds_between(fired, started));
    station.cook.add(seconds_between(started, ready));
    station.pass.add(seconds_between(ready, served));
    station.total.add(seconds_between(fired, served));
  }

  std::vector<ServiceTimeRow> rows;
  for (auto& [name, station] : stations) {
    auto& row = rows.emplace_back(ServiceTimeRow{.station = name, .tickets = station.tickets});
    std::tie(row.queue_count, row.queue_p50_secs, row.queue_p90_secs) = station.queue.summary();
    std::tie(row.cook_count, row.cook_p50_secs, row.cook_p90_secs) = station.cook.summary();
    std::tie(row.pass_count, row.pass_p50_secs, row.pass_p90_secs) = station.pass.summary();
    std::tie(row.total_count, row.total_p50_secs, row.total_p90_secs) = station.total.summary();
  }
  return rows;
}

}  // namespace tessaron::queries
