/*
 * Turns the current SQLite row into C++ values by checking each cell's storage class before taking
 * it. `read` picks a layout from the type's kind: a record is matched by column name, a tuple by
 * position, and anything else comes from column 0. Each cell then goes through `read_column`,
 * which hands text to `read_text`. The single-column readers work without type descriptors but
 * share the same cell access. Views of text and blobs point into SQLite's memory, so they end with
 * the next step.
 */
#include "db/row.h"

#include <sqlite3.h>

#include <algorithm>

#include "base/encoding.h"
#include "base/text.h"
#include "json/json.h"

namespace tessaron::db {
namespace {

using Kind = json::Type::Kind;

std::string_view storage_class_name(int storage_class) {
  switch (storage_class) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

// Compared by address, which relies on `type_of` answering the same descriptor for a type each
// time.
bool is_bytes(const json::Type& type) {
  return &type == &json::type_of<Bytes>();
}

// Expects a type already unwrapped from its optional. Text in a column meant for a number, truth
// or bytes is refused, so the text '12' does not become the integer 12.
bool is_stored_as_text(const json::Type& type) {
  return type.kind != Kind::Boolean && type.kind != Kind::Integer && type.kind != Kind::Real &&
         !is_bytes(type);
}

}  // namespace

Row::Row(sqlite3_stmt* statement) : statement_(statement), columns_(sqlite3_column_count(statement)) {}

// `match_columns` compares its kept fields with this count, so it has to be current before the row
// is read.
void Row::stepped() {
  columns_ = sqlite3_column_count(statement_);
}

std::string_view Row::column_name(int index) const {
  return sqlite3_column_name(statement_, index);
}

// Each column is taken once as SQLite holds it, and read from there: every call on the statement itself
// checks the statement and its errors again, and a month's report reads hundreds of thousands of columns.
sqlite3_value* Row::cell(int index) const {
  return sqlite3_column_value(statement_, index);
}

std::string_view Row::bytes(sqlite3_value* cell) {
  // The pointer is taken before the size, the order SQLite advises, since fetching the content may
  // convert it and change its length. An empty blob gives a null pointer with size 0, which is
  // still a valid empty view.
  const auto* data = static_cast<const char*>(sqlite3_value_blob(cell));
  return {data, static_cast<std::size_t>(sqlite3_value_bytes(cell))};
}

Value Row::value(int index) const {
  auto* const cell = this->cell(index);
  switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(cell);
    case SQLITE_FLOAT: return sqlite3_value_double(cell);
    case SQLITE_TEXT: return bytes(cell);
    case SQLITE_BLOB: return to_bytes(bytes(cell));
    default: return nullptr;
  }
}

Row::View Row::view(int index) const {
  auto* const cell = this->cell(index);
  switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(cell);
    case SQLITE_FLOAT: return sqlite3_value_double(cell);
    case SQLITE_TEXT: return bytes(cell);
    case SQLITE_BLOB: return Blob{bytes(cell)};
    default: return std::monostate{};
  }
}

Result<std::string_view> Row::utf8(sqlite3_value* cell, int index) {
  const auto text = bytes(cell);
  if (const auto bad = find_invalid_utf8(text)) {
    return storage_error("invalid UTF-8 at byte {} of the column at index {}", *bad, index);
  }
  return text;
}

Result<std::optional<std::string_view>> Row::text(int index) const {
  if (index >= column_count()) return storage_error("Invalid column index: {}", index);
  auto* const cell = this->cell(index);
  const int stored = sqlite3_value_type(cell);
  if (stored == SQLITE_NULL) return std::nullopt;
  if (stored != SQLITE_TEXT) return wrong_type(index);
  return utf8(cell, index);
}

Result<std::optional<i64>> Row::integer(int index) const {
  if (index >= column_count()) return storage_error("Invalid column index: {}", index);
  auto* const cell = this->cell(index);
  const int stored = sqlite3_value_type(cell);
  if (stored == SQLITE_NULL) return std::nullopt;
  if (stored != SQLITE_INTEGER) return wrong_type(index);
  return sqlite3_value_int64(cell);
}

template <class T>
Result<T> Row::required(int index, std::string_view source) const {
  // A cell is handed out either as a view or as a number; another type would need its own storage
  // check below.
  static_assert(std::same_as<T, std::string_view> || std::same_as<T, i64>);
  if (index >= column_count()) return storage_error("Invalid column index: {}", index);
  auto* const cell = this->cell(index);
  const int stored = sqlite3_value_type(cell);
  if (stored == SQLITE_NULL) return storage_error("The {}'s column {} is empty", source, column_name(index));
  if constexpr (std::same_as<T, i64>) {
    if (stored != SQLITE_INTEGER) return wrong_type(index);
    return sqlite3_value_int64(cell);
  } else {
    if (stored != SQLITE_TEXT) return wrong_type(index);
    return utf8(cell, index);
  }
}

// The template's body is in this file alone, so other files can link only to the two instances
// named here.
template Result<std::string_view> Row::required(int index, std::string_view source) const;
template Result<i64> Row::required(int index, std::string_view source) const;

Result<> Row::read(const json::Type& type, void* target) {
  if (type.kind == Kind::Record) {
    TRY(match_columns(type));
    for (int index = 0; const json::Field* field : fields_) {
      // `fields_` has one entry per column, in column order, so the position in it is also the
      // column's index. Only here can a column be lenient; tuples and single values are read
      // strictly.
      TRY(read_column(index++, field->type(), field->in(target), field->has(json::LenientColumn)));
    }
    return {};
  }
  // Three fields over two columns fail at index 2 in `read_column`, after the first two are
  // filled; columns beyond the last field are ignored.
  if (type.kind == Kind::Tuple) {
    for (int index = 0; const json::Field& field : type.fields)
      TRY(read_column(index++, field.type(), field.in(target)));
    return {};
  }
  return read_column(0, type, target);
}

Result<> Row::match_columns(const json::Type& record) {
  // The match is reused while rows of one statement fill the same record type. A different type or
  // a changed column count works it out again.
  if (matched_record_ == &record && std::ssize(fields_) == column_count()) return {};
  // Forgotten before the list is rebuilt, so that an unknown column halfway through cannot leave a
  // partial list that passes for a finished match.
  matched_record_ = nullptr;
  fields_.clear();
  for (int index = 0; index < column_count(); ++index) {
    const auto field = std::ranges::find(record.fields, column_name(index), &json::Field::name);
    if (field == record.fields.end())
      return storage_error("{} has no field for the column {}", record.name, column_name(index));
    // Points into the record's descriptor, which must outlive this row.
    fields_.push_back(&*field);
  }
  matched_record_ = &record;
  return {};
}

Result<> Row::read_column(int index, const json::Type& type, void* target, bool lenient) const {
  if (index >= column_count()) return storage_error("Invalid column index: {}", index);
  auto* const cell = this->cell(index);
  const int stored = sqlite3_value_type(cell);

  // The target is left as it was, not reset: `as` starts from an empty value, but a caller of
  // `read` that reuses a target keeps the earlier row's value here.
  if (stored == SQLITE_NULL && (lenient || type.kind == Kind::Optional)) return {};
  // Decided before the optional is unwrapped, so that `read_text` gets the whole type and can
  // clear the optional itself when a lenient read fails.
  if (stored == SQLITE_TEXT && is_stored_as_text(type.kind == Kind::Optional ? type.element() : type)) {
    return read_text(cell, index, type, target, lenient);
  }
  // The cell is not NULL here, so the optional is given a value and the same cell is read into it
  // as the element type.
  if (type.kind == Kind::Optional) return read_column(index, type.element(), type.emplace(target, 0));

  if (stored == SQLITE_INTEGER && type.kind == Kind::Integer) {
    const i64 number = sqlite3_value_int64(cell);
    // Checked before storing, so a number is never cut to fit: 300 for a field whose maximum is
    // 255 is an error. `cmp_greater` keeps the comparison right even where the maximum is
    // unsigned.
    if (number < type.min || std::cmp_greater(number, type.max)) {
      return storage_error("Integer {} out of range at index {}", number, index);
    }
    type.store(target, number);
  } else if (stored == SQLITE_INTEGER && type.kind == Kind::Boolean) {
    *static_cast<bool*>(target) = sqlite3_value_int64(cell) != 0;
  } else if ((stored == SQLITE_FLOAT || stored == SQLITE_INTEGER) && type.kind == Kind::Real) {
    *static_cast<double*>(target) = sqlite3_value_double(cell);
  } else if (stored == SQLITE_BLOB && is_bytes(type)) {
    *static_cast<Bytes*>(target) = to_bytes(bytes(cell));
  } else {
    // Reached by NULL for a field that is neither optional nor lenient, or by a real for an
    // integer field. An integer for a real field is taken above, 3 as 3.0.
    return wrong_type(index);
  }
  return {};
}

Result<> Row::read_text(sqlite3_value* cell, int index, const json::Type& type, void* target, bool lenient) {
  // Invalid UTF-8 fails even a lenient column; leniency covers only NULL and text that does not
  // parse.
  const auto text = TRY(utf8(cell, index));

  const bool optional = type.kind == Kind::Optional;
  const Kind kind = optional ? type.element().kind : type.kind;
  if (kind == Kind::String) {
    *static_cast<std::string*>(optional ? type.emplace(target, 0) : target) = text;
    return {};
  }
  if (kind == Kind::Enum) {
    // A column that holds one of the names is read without building a value; any other text says why below.
    const auto& enumeration = optional ? type.element() : type;
    if (const auto found = std::ranges::find(enumeration.wire_names, text);
        found != enumeration.wire_names.end()) {
      // The name's position in the list is the number stored, so the third name stores 2.
      enumeration.store(optional ? type.emplace(target, 0) : target, found - enumeration.wire_names.begin());
      return {};
    }
  }
  const auto read =
      kind == Kind::Enum ? json::read_value(type, target, text) : json::read_text(type, target, text);
  if (read) return {};
  if (!lenient)
    return storage_error("Conversion error from type Text at index: {}, {}", index, read.error().message);
  // A failed parse may have filled part of the target, so it is emptied where the type can do
  // that, and the column counts as read.
  if (type.clear) type.clear(target);
  return {};
}

Failure Row::wrong_type(int index) const {
  return storage_error("Invalid column type {} at index: {}, name: {}",
                       storage_class_name(sqlite3_column_type(statement_, index)), index, column_name(index));
}

}  // namespace tessaron::db
