#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/types.h"
#include "base/value_type.h"

namespace tessaron::json {

/// A JSON object of one kind of value. Its keys stay in byte order.
template <class T>
using Map = std::map<std::string, T, std::less<>>;

class Value;
using Array = std::vector<Value>;
using Object = Map<Value>;

/// Any JSON value. Build objects as `json::Object{{"count", 1}}`.
class Value {
 public:
  enum class Kind { Null, Boolean, Unsigned, Negative, Real, String, Array, Object };

  Value();
  Value(std::nullptr_t) : Value() {}
  Value(bool boolean);
  Value(i64 integer);
  Value(u64 integer);
  Value(double real);
  Value(std::string text);
  Value(std::string_view text) : Value(std::string(text)) {}
  Value(const char* text) : Value(std::string(text)) {}
  Value(Array elements);
  Value(Object members);
  template <std::integral T>
  Value(T integer) : Value(static_cast<i64>(integer)) {}
  TESSARON_VALUE_TYPE(Value);

  Kind kind() const;
  bool is_null() const { return kind() == Kind::Null; }

  // Each gives nothing when the value is of another kind.
  std::optional<bool> boolean() const;
  std::optional<i64> integer() const;
  std::optional<u64> unsigned_integer() const;
  std::optional<double> number() const;
  const std::string* string() const;
  const Array* array() const;
  Array* array();
  const Object* object() const;
  Object* object();

  /// The member of an object, if this is one and has it.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);

  /// The member or element, or null when there is none, so that look-ups chain: `menu["items"][0]["id"]`.
  const Value& operator[](std::string_view key) const;
  const Value& operator[](std::size_t index) const;

  /// The elements of an array; none when the value is of another kind.
  const Array& elements() const;

  /// The string, or `fallback` when the value is of another kind.
  std::string string_or(std::string_view fallback = "") const;

  /// Sets a member. A value that is no object becomes one first.
  void set(std::string key, Value value);
  void erase(std::string_view key);

  /// Compact JSON text.
  std::string dump() const;

 private:
  std::variant<std::nullptr_t, bool, u64, i64, double, std::string, Array, Object> data_;
};

}  // namespace tessaron::json
