/*
 * Holds any JSON value in one variant and answers questions about it by kind. The typed getters
 * look at which alternative is held, and `find`, the index operators, `elements` and `string_or`
 * build on them, giving null, an empty array or the fallback on a mismatch. `set` and `erase`
 * change an object in place, and `dump` hands the value to the text writer.
 */
#include "json/value.h"

#include <limits>

#include "base/value_type_definitions.h"
#include "json/json.h"

namespace tessaron::json {
namespace {

const Value& null_value() {
  // One null shared by failed look-ups, so that `operator[]` has something lasting to refer to.
  static const Value null;
  return null;
}

template <class T>
std::optional<T> copy_of(const T* value) {
  return value ? std::optional<T>(*value) : std::nullopt;
}

}  // namespace

Value::Value() = default;
Value::Value(bool boolean) : data_(boolean) {}
Value::Value(u64 integer) : data_(integer) {}
Value::Value(double real) : data_(real) {}
Value::Value(std::string text) : data_(std::move(text)) {}
Value::Value(Array elements) : data_(std::move(elements)) {}
Value::Value(Object members) : data_(std::move(members)) {}

// `Value(i64{5})` ends as Unsigned 5, just like `Value(u64{5})`; only numbers below zero stay in
// the i64 alternative.
Value::Value(i64 integer) : data_(integer) {
  // One form for each number, so that equal numbers compare equal.
  if (integer >= 0) data_ = static_cast<u64>(integer);
}

TESSARON_VALUE_TYPE_DEFINITIONS(Value, data_);

Value::Kind Value::kind() const {
  // The enumerators of `Kind` stand in the order of the variant's alternatives, so a change to one
  // list needs the same change to the other.
  return static_cast<Kind>(data_.index());
}

std::optional<bool> Value::boolean() const {
  return copy_of(std::get_if<bool>(&data_));
}

std::optional<i64> Value::integer() const {
  const auto magnitude = unsigned_integer();
  // 2^63 is held as u64 and does not fit, so it falls through to the i64 alternative, which is not
  // held, and gives nothing.
  if (magnitude && *magnitude <= std::numeric_limits<i64>::max()) return static_cast<i64>(*magnitude);
  return copy_of(std::get_if<i64>(&data_));
}

std::optional<u64> Value::unsigned_integer() const {
  return copy_of(std::get_if<u64>(&data_));
}

std::optional<double> Value::number() const {
  // Integers count as numbers too, though above 2^53 the conversion may round.
  if (const auto magnitude = unsigned_integer()) return static_cast<double>(*magnitude);
  if (const auto negative = integer()) return static_cast<double>(*negative);
  return copy_of(std::get_if<double>(&data_));
}

const std::string* Value::string() const {
  return std::get_if<std::string>(&data_);
}

const Array* Value::array() const {
  return std::get_if<Array>(&data_);
}

Array* Value::array() {
  return std::get_if<Array>(&data_);
}

const Object* Value::object() const {
  return std::get_if<Object>(&data_);
}

Object* Value::object() {
  return std::get_if<Object>(&data_);
}

const Value* Value::find(std::string_view key) const {
  const auto* members = object();
  if (!members) return nullptr;
  const auto found = members->find(key);
  return found == members->end() ? nullptr : &found->second;
}

Value* Value::find(std::string_view key) {
  return const_cast<Value*>(std::as_const(*this).find(key));
}

const Value& Value::operator[](std::string_view key) const {
  const auto* member = find(key);
  return member ? *member : null_value();
}

const Value& Value::operator[](std::size_t index) const {
  const auto* elements = array();
  return elements && index < elements->size() ? (*elements)[index] : null_value();
}

const Array& Value::elements() const {
  static const Array none;
  return array() ? *array() : none;
}

std::string Value::string_or(std::string_view fallback) const {
  return string() ? *string() : std::string(fallback);
}

void Value::set(std::string key, Value value) {
  // Whatever was held before, even a filled array, is dropped here.
  if (!object()) data_ = Object();
  object()->insert_or_assign(std::move(key), std::move(value));
}

void Value::erase(std::string_view key) {
  if (auto* members = object()) members->erase(std::string(key));
}

std::string Value::dump() const {
  return to_text(*this);
}

}  // namespace tessaron::json
