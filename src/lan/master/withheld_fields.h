#pragma once

#include <string>
#include <vector>

#include "json/value.h"
#include "model/envelope.h"

/// What the declarations mark `personal`, `cost` or `secret` (`json/record.h`), taken out of what a device is
/// sent. `flags` holds the marks that the device does not get.
namespace tessaron::lan {

/// Whether the declaration of the event's payload is marked as a whole, as the events of a feature that is
/// all about guests or costs are.
bool is_marked_event(std::string_view event_type, unsigned flags);

/// Takes the marked fields out of a payload, at any depth: a key that the payload reads without goes, and
/// one that it needs is left empty. Answers false when the event's type has no declaration to say what its
/// payload holds, which leaves the payload as it was.
bool withhold_marked_fields(Event& event, unsigned flags);

/// Empties the marked fields of a value of `type`, at any depth.
void clear_marked_fields(const json::Type& type, void* value, unsigned flags);

template <class T>
void clear_marked_fields(T& value, unsigned flags) {
  clear_marked_fields(json::type_of<T>(), &value, flags);
}

/// The JSON keys of the marked fields of `type`, at any depth, each once.
std::vector<std::string> marked_keys(const json::Type& type, unsigned flags);

/// Whether a record of the table is marked as a whole.
bool is_marked_table(std::string_view table, unsigned flags);

/// Whether a column that a projection record writes is marked, in any record of its table.
bool is_marked_column(std::string_view table, std::string_view column, unsigned flags);

}  // namespace tessaron::lan
