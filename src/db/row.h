#pragma once

#include "db/value.h"

struct sqlite3_stmt;
struct sqlite3_value;

namespace tessaron::db {

/// The current row of a statement, valid until the statement steps again.
///
/// A record takes each column into the field of the same name, so name expressions with AS. A column that
/// names no field is an error; a field without a column keeps its default. A pair or tuple takes the columns
/// in order, and any other type takes the first. Nothing is converted between storage classes, only
/// `std::optional` takes NULL, and a field that is a list, map, record or `json::Value` reads JSON text.
class Row {
 public:
  explicit Row(sqlite3_stmt* statement);

  /// After each step: a statement that SQLite prepared again on a change of the schema may have other
  /// columns. Counted once for the row rather than at every column read, of which a month's report makes
  /// many.
  void stepped();

  int column_count() const { return columns_; }
  std::string_view column_name(int index) const;
  Value value(int index) const;

  /// A column read where it lies, for a loop over many rows that would rather not fill a record for each.
  /// Like a record's field, each takes only its own storage class, or NULL as nothing, and text only as
  /// UTF-8; the text stays valid until the statement steps again.
  Result<std::optional<std::string_view>> text(int index) const;
  Result<std::optional<i64>> integer(int index) const;

  /// The same for a column that has to hold a value, `T` being `std::string_view` or `i64`: NULL is a storage
  /// error that names the column as `source`'s, "The item tally's column qty is empty".
  template <class T>
  Result<T> required(int index, std::string_view source) const;

  /// Any column as it lies, text and blobs unchecked and uncopied, valid until the statement steps again.
  struct Blob {
    std::string_view bytes;
  };
  using View = std::variant<std::monostate, i64, double, std::string_view, Blob>;
  View view(int index) const;

  template <class T>
  Result<T> as() {
    T target{};
    TRY(read(json::type_of<T>(), &target));
    return target;
  }

  Result<> read(const json::Type& type, void* target);

 private:
  Result<> match_columns(const json::Type& record);
  Result<> read_column(int index, const json::Type& type, void* target, bool lenient = false) const;
  static Result<> read_text(sqlite3_value* cell, int index, const json::Type& type, void* target,
                            bool lenient);
  sqlite3_value* cell(int index) const;
  static std::string_view bytes(sqlite3_value* cell);
  /// The text of a cell that holds text, checked to be UTF-8.
  static Result<std::string_view> utf8(sqlite3_value* cell, int index);
  Failure wrong_type(int index) const;

  sqlite3_stmt* statement_;
  int columns_ = 0;

  // Which field each column fills; worked out once for a cached statement.
  const json::Type* matched_record_ = nullptr;
  std::vector<const json::Field*> fields_;
};

}  // namespace tessaron::db
