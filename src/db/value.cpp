#include "db/value.h"

#include "base/value_type_definitions.h"

namespace tessaron::db {

// Out of line, because nearly every file makes and destroys these.
Value::Value() = default;
Value::Value(i64 integer) : data(integer) {}
Value::Value(double real) : data(real) {}
Value::Value(std::string text) : data(std::move(text)) {}
Value::Value(std::string_view text) : data(std::string(text)) {}
Value::Value(const char* text) : data(std::string(text)) {}
Value::Value(Bytes blob) : data(std::move(blob)) {}
TESSARON_VALUE_TYPE_DEFINITIONS(Value, data);

}  // namespace tessaron::db
