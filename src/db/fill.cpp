/*
 * Copies same-named fields from one record to another by way of their run-time type descriptions.
 * The constructor pairs the fields once, keeping those whose types `fits` accepts, and picks a
 * typed assignment for a pair of common types. `copy` then goes through the pairs with that
 * assignment or, lacking one, with `copy_value`, which checks nothing itself and relies on `fits`
 * having accepted the types.
 */
#include "db/fill.h"

#include <algorithm>

#include "json/json.h"

namespace tessaron::db {
namespace {

using Kind = json::Type::Kind;

bool fits(const json::Type& target, const json::Type& source) {
  if (target.kind == Kind::Optional) {
    return fits(target.element(), source.kind == Kind::Optional ? source.element() : source);
  }
  // An enumeration is stored by its wire name, which text holds as well.
  if (target.kind == Kind::String && source.kind == Kind::Enum) return true;
  // A plain target refuses an optional source here, as an empty one would leave it without a
  // value.
  if (target.kind != source.kind) return false;
  switch (target.kind) {
    case Kind::Boolean:
    case Kind::Real:
    case Kind::String: return true;
    // The target's range must enclose the source's, so that no value is cut: an `i32` goes into an
    // `i64`, but not the reverse.
    case Kind::Integer: return target.min <= source.min && target.max >= source.max;
    // Enumerations are copied by number, which carries the same meaning only within one type.
    case Kind::Enum: return &target == &source;
    case Kind::Any: return true;  // Only json::Value is described so.
    case Kind::List: return fits(target.element(), source.element());
    default: return false;
  }
}

/// Copies a value between two types that `fits` allows.
void copy_value(const json::Type& target, void* to, const json::Type& source, const void* from) {
  switch (target.kind) {
    case Kind::Optional:
      if (source.kind != Kind::Optional) {
        copy_value(target.element(), target.emplace(to, 0), source, from);
      } else if (source.size(from) == 0) {
        target.clear(to);
      } else {
        copy_value(target.element(), target.emplace(to, 0), source.element(), source.at(from, 0));
      }
      return;
    case Kind::Boolean: *static_cast<bool*>(to) = *static_cast<const bool*>(from); return;
    case Kind::Real: *static_cast<double*>(to) = *static_cast<const double*>(from); return;
    case Kind::String:
      if (source.kind == Kind::Enum) {
        *static_cast<std::string*>(to) = source.wire_names.at(static_cast<std::size_t>(source.load(from)));
      } else {
        *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
      }
      return;
    case Kind::Integer:
    case Kind::Enum: target.store(to, source.load(from)); return;
    case Kind::Any: *static_cast<json::Value*>(to) = *static_cast<const json::Value*>(from); return;
    case Kind::List:
      // Clearing comes before reading, so `to` and `from` must be different lists.
      target.clear(to);
      for (std::size_t index = 0, size = source.size(from); index < size; ++index) {
        copy_value(target.element(), target.emplace(to, index), source.element(), source.at(from, index));
      }
      return;
    default: return;
  }
}

template <class T>
void assign(void* to, const void* from) {
  *static_cast<T*>(to) = *static_cast<const T*>(from);
}

template <class T>
void assign_into_optional(void* to, const void* from) {
  *static_cast<std::optional<T>*>(to) = *static_cast<const T*>(from);
}

using Assign = void (*)(void*, const void*);

template <class T>
Assign assignment_of(const json::Type& target, const json::Type& source) {
  // Types are told apart by the address of their description, not by its content.
  if (&source != &json::type_of<T>()) return nullptr;
  if (&target == &json::type_of<T>()) return assign<T>;
  if (&target == &json::type_of<std::optional<T>>()) return assign_into_optional<T>;
  return nullptr;
}

template <class... T>
Assign assignment_among(const json::Type& target, const json::Type& source) {
  Assign found = nullptr;
  ((found = found ? found : assignment_of<T>(target, source)), ...);
  return found;
}

}  // namespace

FieldMap::FieldMap(const json::Type& target, const json::Type& source) {
  for (const auto& field : target.fields) {
    if (field.has(json::Computed)) continue;
    const auto match = std::ranges::find(source.fields, field.name, &json::Field::name);
    // A field left out here keeps whatever the target held when `copy` runs.
    if (match == source.fields.end() || !fits(field.type(), match->type())) continue;
    const auto assign =
        assignment_among<std::string, i64, i32, bool, std::optional<std::string>, std::optional<i64>,
                         std::optional<i32>, std::optional<bool>, std::vector<std::string>>(field.type(),
                                                                                            match->type());
    // The pair points into both descriptions, which must outlive the map. `assign` may be null:
    // `i32` into `std::optional<i64>` passes `fits` but matches no listed type, so `copy` unwraps
    // the optional and stores the integer through `copy_value`.
    pairs_.push_back({&field, &*match, assign});
  }
}

void FieldMap::copy(void* target, const void* source) const {
  for (const auto& [to, from, assign] : pairs_) {
    if (assign) {
      assign(to->in(target), from->in(source));
    } else {
      copy_value(to->type(), to->in(target), from->type(), from->in(source));
    }
  }
}

// Gives the paired fields in the order the target declares them, as views of names that the
// description holds.
std::vector<std::string_view> FieldMap::names() const {
  std::vector<std::string_view> names;
  for (const auto& pair : pairs_) names.push_back(pair.target->name);
  return names;
}

}  // namespace tessaron::db
