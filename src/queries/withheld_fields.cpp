/*
 * Removes or blanks marked fields, guided by the descriptions in `json::Type`. The same marks
 * drive three routes: a walk over parsed JSON, a walk over records in memory through untyped
 * pointers, and an SQL expression that removes JSON paths inside SQLite. Each deals with a marked
 * field as a whole and looks deeper only below unmarked ones. Event payloads find their type
 * through `payload_type`; where none is known, the routes that return payload text or SQL yield an
 * empty object instead of the data.
 */
#include "queries/withheld_fields.h"

#include <algorithm>
#include <unordered_map>

#include "base/text.h"
#include "json/json.h"
#include "model/external_order.h"
#include "projection/projector.h"
#include "projection/stored/tables.h"

namespace tessaron::queries {
namespace {

using Kind = json::Type::Kind;

bool is_marked(const json::Field& field, Marks marks) {
  return marks.cover(field.flags);
}

bool is_marked(const json::Type& record, Marks marks) {
  return marks.cover(record.flags);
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
    // Kinds with no empty form of their own here, unions among them, become null.
    default: return nullptr;
  }
}

// Declared ahead because the record and union walks call back into it for nested types.
void withhold_in(json::Value& value, const json::Type& type, Marks marks);

void withhold_in_record(json::Value& value, const json::Type& record, Marks marks) {
  if (!value.object()) return;
  for (const auto& field : record.fields) {
    // A value may carry the field under its key or its alias, so both are tried; an empty name is
    // passed over.
    for (const std::string_view key : {std::string_view(field.key), field.alias}) {
      auto* member = key.empty() ? nullptr : value.find(key);
      if (!member) continue;
      if (!is_marked(field, marks)) {
        withhold_in(*member, field.type(), marks);
      } else if (field.may_be_missing()) {
        // A field that may be missing goes entirely. A required one keeps its key with an empty
        // value, so that the record still reads.
        value.erase(key);
      } else {
        *member = empty_value(field.type());
      }
    }
  }
}

/// The alternative that a tag names stands beside it or under the content key; an untagged union may be
/// any of them.
void withhold_in_union(json::Value& value, const json::Type& type, Marks marks) {
  const auto* tag = type.tag_key.empty() ? nullptr : value.find(type.tag_key);
  for (const auto& alternative : type.fields) {
    // With a tag, only the alternative it names is walked. If none is found, each alternative is
    // applied in turn to the same value, which withholds the marked fields of them all.
    if (tag && (!tag->string() || *tag->string() != alternative.key)) continue;
    auto* content = type.content_key.empty() ? &value : value.find(type.content_key);
    if (content) withhold_in(*content, alternative.type(), marks);
  }
}

void withhold_in(json::Value& value, const json::Type& type, Marks marks) {
  switch (type.kind) {
    // JSON has no wrapper for an optional, so the same value is walked as the element type.
    case Kind::Optional: return withhold_in(value, type.element(), marks);
    case Kind::List:
      if (auto* elements = value.array()) {
        for (auto& element : *elements) withhold_in(element, type.element(), marks);
      }
      return;
    case Kind::Map:
      if (auto* members = value.object()) {
        for (auto& [key, member] : *members) withhold_in(member, type.element(), marks);
      }
      return;
    case Kind::Tuple:
      for (std::size_t index = 0; const auto& field : type.fields) {
        // The array may be shorter than the tuple's type, so only positions it really has are
        // visited.
        if (auto* elements = value.array(); elements && index < elements->size())
          withhold_in((*elements)[index], field.type(), marks);
        ++index;
      }
      return;
    case Kind::Record: return withhold_in_record(value, type, marks);
    case Kind::Union: return withhold_in_union(value, type, marks);
    default: return;
  }
}

}  // namespace

const json::Type* payload_type(std::string_view event_type) {
  // Built on first use and kept from then on. It stores views and pointers, so the projectors'
  // names and payload types have to outlive it. If two projectors share a type, `emplace` keeps
  // the first.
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

namespace {

/// A value that is left in place of one withheld.
void clear(const json::Type& type, void* value) {
  if (type.clear) {
    type.clear(value);
  } else if (type.kind == Kind::String) {
    static_cast<std::string*>(value)->clear();
  } else if (type.kind == Kind::Boolean) {
    *static_cast<bool*>(value) = false;
  } else if (type.kind == Kind::Integer) {
    // The kind alone does not tell the integer's width, so the type does the writing.
    type.store(value, 0);
  }
}

/// A record may hold a list of itself, so each type is looked into once.
void add_marked_keys(const json::Type& type, Marks marks, std::vector<std::string>& keys,
                     std::vector<const json::Type*>& seen) {
  if (std::ranges::find(seen, &type) != seen.end()) return;
  seen.push_back(&type);
  if (type.element) add_marked_keys(type.element(), marks, keys, seen);
  for (const auto& field : type.fields) {
    // Nothing below a marked field is listed, since the field is withheld whole.
    if (!is_marked(field, marks)) {
      add_marked_keys(field.type(), marks, keys, seen);
    } else if (std::ranges::find(keys, field.key) == keys.end()) {
      // Several records may mark the same key; it is listed once.
      keys.push_back(field.key);
    }
  }
}

// Each record level adds one key to the path: a marked `b` inside the unmarked field `a` gives
// `$.a.b`.
void add_marked_paths(const json::Type& type, Marks marks, const std::string& path,
                      std::vector<std::string>& paths, int depth) {
  // Deep enough for any payload; a record that holds itself ends here.
  if (depth > 8) return;
  // An optional adds no level in JSON, so path and depth stay as they are.
  if (type.kind == Kind::Optional) return add_marked_paths(type.element(), marks, path, paths, depth);
  if (type.kind != Kind::Record) return;
  for (const auto& field : type.fields) {
    const auto at = fmt::format("{}.{}", path, field.key);
    if (is_marked(field, marks)) {
      paths.push_back(at);
    } else {
      add_marked_paths(field.type(), marks, at, paths, depth + 1);
    }
  }
}

}  // namespace

std::vector<std::string> marked_paths(const json::Type& type, Marks marks) {
  std::vector<std::string> paths;
  add_marked_paths(type, marks, "$", paths, 0);
  return paths;
}

std::string payload_without(std::string_view event_type, std::string_view payload, Marks marks) {
  const auto* type = payload_type(event_type);
  // With no marked key in the type, the text is returned as it came, without the cost of parsing
  // and writing it again.
  if (type && marked_keys(*type, marks).empty()) return std::string(payload);
  auto value = json::parse(payload);
  if (!type || !value) return "{}";
  withhold_in(*value, *type, marks);
  return value->dump();
}

// The expression expects the events under the alias `e`. If type `a` has the marked path `$.x` and
// type `b` has none, rows of `a` go through `json_remove`, rows of `b` reach the ELSE, and any
// other type gives `{}`.
std::string payload_without_sql(Marks marks) {
  // The types and paths are this build's own names, and no outside text.
  const auto literal = [](std::string_view text) {
    return fmt::format("'{}'", replace_all(text, "'", "''"));
  };
  std::string withheld_cases;
  std::vector<std::string> known;
  for (const auto& projector : projection::all_projectors()) {
    if (!projector.payload) continue;
    // A type is listed before its paths are checked. One without marked paths must be known too,
    // or its payloads would come out as `{}`.
    known.push_back(literal(projector.type));
    auto paths = marked_paths(projector.payload(), marks);
    if (paths.empty()) continue;
    for (auto& path : paths) path = literal(path);
    // These cases follow the validity check in the CASE, which SQLite tries in order, so
    // `json_remove` is reached only for valid JSON.
    withheld_cases +=
        fmt::format(" WHEN e.type = {} THEN json_remove(e.payload, {})", known.back(), join(paths, ", "));
  }
  // SQLite's JSON functions fail on text that is not JSON, which stands for nothing here.
  return fmt::format(
      "(CASE WHEN NOT json_valid(e.payload) OR e.type NOT IN ({}) THEN '{{}}'{} ELSE e.payload END)",
      join(known, ", "), withheld_cases);
}

bool is_marked_event(std::string_view event_type, Marks marks) {
  const auto* type = payload_type(event_type);
  // This asks about marks on the payload's type itself, not on its fields.
  return type && is_marked(*type, marks);
}

bool withhold_marked_fields(Event& event, Marks marks) {
  const auto* type = payload_type(event.type);
  // False means that the type is unknown and the payload untouched, not that there was nothing to
  // withhold.
  if (!type) return false;
  withhold_in(event.payload, *type, marks);
  return true;
}

void withhold_marked_fields(json::Value& value, const json::Type& type, Marks marks) {
  withhold_in(value, type, marks);
}

// `value` must point to an object of exactly the type described, since the fields are reached
// through untyped pointers.
void clear_marked_fields(const json::Type& type, void* value, Marks marks) {
  // The accessors hand out const pointers; the cast undoes that for elements of a value that was
  // passed in as mutable.
  const auto inner = [&](const void* element) { return const_cast<void*>(element); };
  switch (type.kind) {
    // An optional is walked through the same size and index calls as a list.
    case Kind::Optional:
    case Kind::List:
      for (std::size_t index = 0; index < type.size(value); ++index)
        clear_marked_fields(type.element(), inner(type.at(value, index)), marks);
      return;
    case Kind::Map:
      type.each_entry(value, [&](const std::string&, const void* member) {
        clear_marked_fields(type.element(), inner(member), marks);
      });
      return;
    case Kind::Record:
      for (const auto& field : type.fields) {
        if (is_marked(field, marks)) {
          clear(field.type(), field.in(value));
        } else {
          clear_marked_fields(field.type(), field.in(value), marks);
        }
      }
      return;
    default: return;
  }
}

std::vector<std::string> marked_keys(const json::Type& type, Marks marks) {
  std::vector<std::string> keys;
  std::vector<const json::Type*> seen;
  add_marked_keys(type, marks, keys, seen);
  return keys;
}

bool is_marked_table(std::string_view table, Marks marks) {
  return std::ranges::any_of(projection::stored_tables(), [&](const db::TableRecord& stored) {
    // A table counts as marked if either its own record or the one kept beside it is.
    return stored.table == table &&
           (is_marked(stored.record(), marks) || (stored.beside && is_marked(stored.beside(), marks)));
  });
}

bool is_marked_column(std::string_view table, std::string_view column, Marks marks) {
  return std::ranges::any_of(projection::stored_tables(), [&](const db::TableRecord& stored) {
    if (stored.table != table) return false;
    const auto* field = db::field_for_column(stored, column);
    // A column that one record does not know is still looked up in other records of the same
    // table.
    return field && is_marked(*field, marks);
  });
}

const json::Type* json_column_type(std::string_view table, std::string_view column) {
  // This column holds the payload of a received external order, so it shares that event's type.
  // Any other column gives null.
  if (table == "external_orders" && column == "payload") return payload_type(external_order_received_type);
  return nullptr;
}

}  // namespace tessaron::queries
