#pragma once

#include <string>
#include <vector>

#include "json/value.h"
#include "model/envelope.h"

/// What the declarations mark `personal`, `cost`, `contact` or `secret` (`json/record.h`), taken out of what
/// a device is sent or a person is shown.
namespace tessaron::queries {

/// The marks of what is held back. A record or field marked `kitchen` as well keeps what it holds that is
/// only `personal`, when `kitchen` is among `spared`.
struct Marks {
  unsigned withheld = 0;
  unsigned spared = 0;

  constexpr Marks(unsigned withheld, unsigned spared = 0) : withheld(withheld), spared(spared) {}

  /// Whether a declaration with these flags is held back.
  constexpr bool cover(unsigned flags) const {
    const unsigned marked = flags & withheld;
    if ((marked & ~unsigned{json::Personal}) != 0) return true;
    return marked != 0 && (flags & spared) == 0;
  }
};

/// Whether the declaration of the event's payload is marked as a whole, as the events of a feature that is
/// all about guests or costs are.
bool is_marked_event(std::string_view event_type, Marks marks);

/// Takes the marked fields out of a payload, at any depth: a key that the payload reads without goes, and
/// one that it needs is left empty. Answers false when the event's type has no declaration to say what its
/// payload holds, which leaves the payload as it was.
bool withhold_marked_fields(Event& event, Marks marks);

/// The same for a value of `type`, such as a record that a table keeps as JSON text.
void withhold_marked_fields(json::Value& value, const json::Type& type, Marks marks);

/// What the event of this type carries, if this build knows.
const json::Type* payload_type(std::string_view event_type);

/// Empties the marked fields of a value of `type`, at any depth.
void clear_marked_fields(const json::Type& type, void* value, Marks marks);

template <class T>
void clear_marked_fields(T& value, Marks marks) {
  clear_marked_fields(json::type_of<T>(), &value, marks);
}

/// The JSON keys of the marked fields of `type`, at any depth, each once.
std::vector<std::string> marked_keys(const json::Type& type, Marks marks);

/// The JSON paths ("$.fields.phone") of the marked fields of `type` that lie in records and optionals, not in
/// a list or a map: where SQLite's `json_remove` finds them.
std::vector<std::string> marked_paths(const json::Type& type, Marks marks);

/// An event's payload, stored as JSON text, without the fields so marked; as it stands when its type marks
/// none. A payload that no declaration describes, or that does not read, could hold anything: it is shown as
/// an empty object.
std::string payload_without(std::string_view event_type, std::string_view payload, Marks marks);

/// The same in SQL, over the columns `e.type` and `e.payload`, for a search that must not find what it
/// would not show.
std::string payload_without_sql(Marks marks);

/// Whether a record of the table is marked as a whole.
bool is_marked_table(std::string_view table, Marks marks);

/// Whether a column that a projection record writes is marked, in any record of its table.
bool is_marked_column(std::string_view table, std::string_view column, Marks marks);

/// The declaration of what a column holds as JSON text, where a record of the table keeps one there: a
/// platform order's `payload` is the order as it was received.
const json::Type* json_column_type(std::string_view table, std::string_view column);

}  // namespace tessaron::queries
