#pragma once

#include "db/connection.h"
#include "model/event_search.h"

namespace tessaron::queries {

/// What is absent does not narrow the search.
struct EventSearch {
  std::optional<std::string> from;  ///< Business dates, both included.
  std::optional<std::string> to;
  std::optional<std::string> actor_staff_id;
  std::optional<std::string> text;  ///< Looked for in the payload, the ids, the actor and the order number.
  /// For a reader who may not read the customers: their contact details, ID numbers and birth dates, marked
  /// `contact`, are neither shown nor looked in.
  bool withhold_contacts = false;
};

/// The newest `limit` events that match and are of one of `types`, or of any type when there are none.
Result<EventSearchResult> search_event_log(db::Connection& db, const EventSearch& search,
                                           std::span<const std::string> types, i64 limit);

/// How many events of each type match, the most frequent first.
Result<std::vector<EventTypeCount>> count_event_types(db::Connection& db, const EventSearch& search);

}  // namespace tessaron::queries
