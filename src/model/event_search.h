/*
 * Holds what a search of the event log gives back. A row joins an entry with its order and its
 * actor, and the result tells whether the list was cut. The type counts supply the choices of the
 * filter.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

/// Read from an entry `e`, its order `o` and its actor `s`.
struct EventLogRow {
  // The column names are a contract with the query, which must use exactly the aliases `e`, `o`
  // and `s`.
  RECORD(EventLogRow, "One entry of the log. A replica's entries have an empty actor and device.");
  FIELD(i64, epoch, column("e.epoch"), "With `seq`, the log's order and the entry's identity.");
  FIELD(i64, seq, column("e.seq"));
  FIELD(std::string, event_id, column("e.event_id"));
  FIELD(std::string, command_id, column("e.command_id"), "Entries that share it are one action.");
  FIELD(std::string, business_date, column("e.business_date"));
  FIELD(std::string, event_type, column("e.type"));
  FIELD(std::optional<std::string>, order_id, column("e.order_id"));
  // The query has to keep entries without an order, as an outer join does; an inner join would
  // drop them instead of giving null.
  FIELD(std::optional<i64>, order_number, column("o.order_number"),
        "Null without an order, and for an order that never got one.");
  FIELD(std::string, actor_staff_id, column("e.actor_staff_id"));
  // Null also for a pseudo-actor such as \"kds\", so a screen needs `actor_staff_id` to fall back
  // on.
  FIELD(std::optional<std::string>, actor_name, column("s.name"), "Null unless the actor is on the staff.");
  FIELD(std::string, device_id, column("e.device_id"));
  FIELD(std::string, created_at, column("e.created_at"),
        "The clock, in UTC; after midnight it may name a later day than the business date.");
  FIELD(std::string, payload, column("e.payload"));
};

struct EventSearchResult {
  RECORD(EventSearchResult, "The event log's answer: the rows, and whether the cap cut them short.");
  FIELD(std::vector<EventLogRow>, rows);
  // Without this flag, a list exactly as long as the cap could not be told from one that was cut.
  FIELD(bool, truncated, "More events matched than are here.");
};

struct EventTypeCount {
  RECORD(EventTypeCount, "An event type that the event log's filter offers, with its count in the range.");
  FIELD(std::string, event_type);
  FIELD(i64, count);
};

}  // namespace tessaron
