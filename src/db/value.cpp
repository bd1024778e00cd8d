#include "db/value.h"

namespace tessaron::db {

// Out of line, because nearly every file makes and destroys these.
Value::Value() = default;
Value::Value(i64 integer) : data(integer) {}
Value::Value(double real) : data(real) {}
Value::Value(std::string text) : data(std::move(text)) {}
Value::Value(std::string_view text) : data(std::string(text)) {}
Value::Value(const char* text) : data(std::string(text)) {}
Value::Value(Bytes blob) : data(std::move(blob)) {}
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

bool Value::operator==(const Value& other) const {
  return data == other.data;
}

}  // namespace tessaron::db
