#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "json/type.h"

/// A record's description as the front end's bindings are told it, spelled short enough to pin in a table.
namespace tessaron::shapes {

/// "s" for text, "b" for a flag, the type's own name for a number or a record, `?` after a nullable one and
/// `[…]` around a list.
inline std::string shape_of(const json::Type& type) {
  using enum json::Type::Kind;
  switch (type.kind) {
    case Boolean: return "b";
    case String: return "s";
    case Optional: return shape_of(type.element()) + "?";
    case List: return "[" + shape_of(type.element()) + "]";
    default: return std::string(type.name);
  }
}

/// Each key as `key:type`, then `~` when the writer may leave it out and `=` when a missing key reads as the
/// default of a type that is not nullable.
inline std::string keys_of(const json::Type& record) {
  std::string keys;
  for (const auto& field : record.fields) {
    if (!keys.empty()) keys += ' ';
    keys += field.key + ":" + shape_of(field.type());
    if (field.may_be_omitted()) keys += '~';
    if (field.has(json::Defaulted) && field.type().kind != json::Type::Kind::Optional) keys += '=';
  }
  return keys;
}

inline std::string undocumented_keys_of(const json::Type& record) {
  std::string keys;
  for (const auto& field : record.fields) {
    if (!field.doc.empty()) continue;
    if (!keys.empty()) keys += ' ';
    keys += field.key;
  }
  return keys;
}

/// A record as the bindings have to describe it: its keys as `keys_of` spells them, whether the record itself
/// is documented, and which keys are not.
struct Described {
  json::TypeRef type;
  bool documented;
  std::string_view keys;
  std::string_view undocumented;
};

inline void expect_keys(std::span<const Described> records) {
  for (const auto& record : records) EXPECT_EQ(keys_of(record.type()), record.keys) << record.type().name;
}

inline void expect_documentation(std::span<const Described> records) {
  for (const auto& record : records) {
    const auto& type = record.type();
    EXPECT_EQ(!type.doc.empty(), record.documented) << type.name;
    EXPECT_EQ(undocumented_keys_of(type), record.undocumented) << type.name;
  }
}

}  // namespace tessaron::shapes
