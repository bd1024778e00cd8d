#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/value_type.h"
#include "json/record.h"

namespace tessaron::db {

/// One SQL value: a parameter, or a column of a row whose shape is not known beforehand. Booleans bind as 0
/// and 1, enumerations as their wire names, absent optionals as NULL. Bind JSON as `json::to_text(record)`.
struct Value {
  Value();
  Value(std::nullopt_t) : Value() {}
  Value(std::nullptr_t) : Value() {}
  Value(i64 integer);
  Value(double real);
  Value(std::string text);
  Value(std::string_view text);
  Value(const char* text);
  Value(Bytes blob);
  Value(std::integral auto integer) : Value(static_cast<i64>(integer)) {}
  Value(json::Enum auto enumerator) : Value(json::wire_name(enumerator)) {}
  TESSARON_VALUE_TYPE(Value);

  std::variant<std::monostate, i64, double, std::string, Bytes> data;
};

/// Parameters put together at run time. Passed as a statement's only argument, it stands for all of them.
using Values = std::vector<Value>;

}  // namespace tessaron::db
