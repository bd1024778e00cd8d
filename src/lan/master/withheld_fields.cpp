/*
 * Follows the declared JSON types to find the fields whose marks overlap `flags`, and empties or
 * removes what they hold. It does so in two forms: event payloads as JSON, whose declarations are
 * looked up by event type among the projectors, and typed values in memory, reached through the
 * accessors of their type. The remaining functions change nothing and only answer which events,
 * keys, tables and columns are marked.
 */
#include "lan/master/withheld_fields.h"

#include <algorithm>
#include <unordered_map>

#include "json/json.h"
#include "projection/projector.h"
#include "projection/stored/tables.h"

namespace tessaron::lan {
namespace {

using Kind = json::Type::Kind;

// One shared bit is enough: a field with flags 5 is marked for 4 or for 1, but not for 2. Flags of
// 0 mark nothing.
bool is_marked(const json::Field& field, unsigned flags) {
  return (field.flags & flags) != 0;
}

bool is_marked(const json::Type& record, unsigned flags) {
  return (record.flags & flags) != 0;
}

/// What a reader takes for nothing of its type.
json::Value empty_value(const json::Type& type) {
  switch (type.kind) {
    case Kind::Boolean: return false;
    case Kind::Integer:
    case Kind::Real: return 0;
    case Kind::String: return "";
    case Kind::List:
    case Kind::Tuple: return json::Array{};
    case Kind::Map:
    case Kind::Record: return json::Object{};
    default: return nullptr;
  }
}

// Declared ahead because records and unions call back into it for what they hold.
void withhold_in(json::Value& value, const json::Type& type, unsigned flags);

void withhold_in_record(json::Value& value, const json::Type& record, unsigned flags) {
  if (!value.object()) return;
  for (const auto& field : record.fields) {
    // A payload may carry the field under its key or its alias, so both are tried. An empty alias
    // is skipped.
    for (const std::string_view key : {std::string_view(field.key), field.alias}) {
      auto* member = key.empty() ? nullptr : value.find(key);
      if (!member) continue;
      if (!is_marked(field, flags)) {
        // Only an unmarked field is looked into, since a marked one goes as a whole with
        // everything beneath it.
        withhold_in(*member, field.type(), flags);
      } else if (field.may_be_missing()) {
        value.erase(key);
      } else {
        *member = empty_value(field.type());
      }
    }
  }
}

/// The alternative that a tag names stands beside it or under the content key; an untagged union may be
/// any of them.
void withhold_in_union(json::Value& value, const json::Type& type, unsigned flags) {
  // With a tag of "a", only the alternative whose key is "a" is walked. Without a tag in the value
  // each alternative is applied, so a key that is marked in one of them is withheld whichever was
  // meant.
  const auto* tag = type.tag_key.empty() ? nullptr : value.find(type.tag_key);
  for (const auto& alternative : type.fields) {
    if (tag && (!tag->string() || *tag->string() != alternative.key)) continue;
    auto* content = type.content_key.empty() ? &value : value.find(type.content_key);
    if (content) withhold_in(*content, alternative.type(), flags);
  }
}

void withhold_in(json::Value& value, const json::Type& type, unsigned flags) {
  switch (type.kind) {
    case Kind::Optional: return withhold_in(value, type.element(), flags);
    case Kind::List:
      if (auto* elements = value.array()) {
        for (auto& element : *elements) withhold_in(element, type.element(), flags);
      }
      return;
    case Kind::Map:
      if (auto* members = value.object()) {
        for (auto& [key, member] : *members) withhold_in(member, type.element(), flags);
      }
      return;
    case Kind::Tuple:
      for (std::size_t index = 0; const auto& field : type.fields) {
        // The array may be shorter than the declaration, and positions past its end are passed
        // over.
        if (auto* elements = value.array(); elements && index < elements->size())
          withhold_in((*elements)[index], field.type(), flags);
        ++index;
      }
      return;
    case Kind::Record: return withhold_in_record(value, type, flags);
    case Kind::Union: return withhold_in_union(value, type, flags);
    default: return;
  }
}

// The map is built on the first call and kept. It holds views and pointers into the projectors'
// declarations, not copies, so those have to outlast it. When several projectors share an event
// type, the first one's payload stands.
const json::Type* payload_type(std::string_view event_type) {
  static const auto types = [] {
    std::unordered_map<std::string_view, const json::Type*> by_type;
    for (const auto& projector : projection::all_projectors()) {
      if (projector.payload) by_type.emplace(projector.type, &projector.payload());
    }
    return by_type;
  }();
  const auto found = types.find(event_type);
  return found == types.end() ? nullptr : found->second;
}

/// A value that is left in place of one withheld.
void clear(const json::Type& type, void* value) {
  // A type's own way of clearing comes first, and the kinds below are for types that bring none.
  if (type.clear) {
    type.clear(value);
  } else if (type.kind == Kind::String) {
    static_cast<std::string*>(value)->clear();
  } else if (type.kind == Kind::Boolean) {
    *static_cast<bool*>(value) = false;
  } else if (type.kind == Kind::Integer) {
    // Goes through the type because the width of the integer behind the pointer is not known here.
    type.store(value, 0);
  }
}

/// A record may hold a list of itself, so each type is looked into once.
void add_marked_keys(const json::Type& type, unsigned flags, std::vector<std::string>& keys,
                     std::vector<const json::Type*>& seen) {
  // Types are told apart by address. Without this check a record that holds a list of itself would
  // recurse without end.
  if (std::ranges::find(seen, &type) != seen.end()) return;
  seen.push_back(&type);
  if (type.element) add_marked_keys(type.element(), flags, keys, seen);
  for (const auto& field : type.fields) {
    // A marked field adds its own key and is not looked into: when "guest" is marked and holds
    // "name", this adds "guest" alone.
    if (!is_marked(field, flags)) {
      add_marked_keys(field.type(), flags, keys, seen);
    } else if (std::ranges::find(keys, field.key) == keys.end()) {
      keys.push_back(field.key);
    }
  }
}

}  // namespace

bool is_marked_event(std::string_view event_type, unsigned flags) {
  const auto* type = payload_type(event_type);
  return type && is_marked(*type, flags);
}

// Goes by the marks on fields only. A mark on the declaration as a whole does not count here, and
// `is_marked_event` answers for it.
bool withhold_marked_fields(Event& event, unsigned flags) {
  const auto* type = payload_type(event.type);
  if (!type) return false;
  withhold_in(event.payload, *type, flags);
  return true;
}

void clear_marked_fields(const json::Type& type, void* value, unsigned flags) {
  // The accessors give out const pointers, but the value itself was passed in as mutable, so its
  // elements may be written to.
  const auto inner = [&](const void* element) { return const_cast<void*>(element); };
  switch (type.kind) {
    // An optional is walked by size and index just as a list is, so an empty one takes no steps.
    case Kind::Optional:
    case Kind::List:
      for (std::size_t index = 0; index < type.size(value); ++index)
        clear_marked_fields(type.element(), inner(type.at(value, index)), flags);
      return;
    case Kind::Map:
      type.each_entry(value, [&](const std::string&, const void* member) {
        clear_marked_fields(type.element(), inner(member), flags);
      });
      return;
    case Kind::Record:
      for (const auto& field : type.fields) {
        if (is_marked(field, flags)) {
          clear(field.type(), field.in(value));
        } else {
          clear_marked_fields(field.type(), field.in(value), flags);
        }
      }
      return;
    default: return;
  }
}

std::vector<std::string> marked_keys(const json::Type& type, unsigned flags) {
  std::vector<std::string> keys;
  std::vector<const json::Type*> seen;
  add_marked_keys(type, flags, keys, seen);
  return keys;
}

// Several records may be stored in one table, and one marked record, or one marked record beside
// it, is enough. A table that no record names is not marked.
bool is_marked_table(std::string_view table, unsigned flags) {
  return std::ranges::any_of(projection::stored_tables(), [&](const db::TableRecord& stored) {
    return stored.table == table &&
           (is_marked(stored.record(), flags) || (stored.beside && is_marked(stored.beside(), flags)));
  });
}

bool is_marked_column(std::string_view table, std::string_view column, unsigned flags) {
  return std::ranges::any_of(projection::stored_tables(), [&](const db::TableRecord& stored) {
    if (stored.table != table) return false;
    // A record that does not have the column does not settle the answer, and the search goes on to
    // the table's other records.
    const auto* field = db::field_for_column(stored, column);
    return field && is_marked(*field, flags);
  });
}

}  // namespace tessaron::lan
