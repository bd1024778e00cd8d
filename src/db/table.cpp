/*
 * Turns the field descriptions of a record type into SQL statements and the values bound to them,
 * and checks that a table fits its record. `record_sql` builds the text and `row_values` the
 * values; both put the fields of `beside` first and skip the same fields, so placeholder `?n`
 * meets the nth value. A change to that order or filter has to be made in both. `check_table` uses
 * the same list of fields to compare a record with the table's real columns.
 */
#include "db/table.h"

#include <algorithm>
#include <span>
#include <vector>

#include "base/text.h"
#include "db/connection.h"
#include "json/json.h"

namespace tessaron::db {
namespace {

using Kind = json::Type::Kind;

// Computed fields are still read by `select_sql`; fields marked `NoColumn` are neither read nor
// written.
bool is_written(const json::Field& field) {
  return !field.has(json::Computed) && !field.has(json::NoColumn);
}

/// A column, or a table's or its alias's column as `o.id`, quoted so that it can only be a name.
std::string quote_column(std::string_view column) {
  // Quoting `o.id` as a whole would name one column with a dot in it, so the two parts are quoted
  // apart.
  const auto dot = column.find('.');
  if (dot == column.npos) return quote_identifier(column);
  return fmt::format("{}.{}", quote_identifier(column.substr(0, dot)),
                     quote_identifier(column.substr(dot + 1)));
}

/// Numbers, truth and names as they are, anything else as JSON, as `Row` reads them back.
Value column_value(const json::Type& type, const void* value) {
  switch (type.kind) {
    case Kind::Optional:
      // An empty optional becomes SQL NULL. A filled one is stored as its element would be, so an
      // optional integer is still bound as an integer.
      return type.size(value) == 0 ? Value() : column_value(type.element(), type.at(value, 0));
    case Kind::Boolean: return *static_cast<const bool*>(value) ? 1 : 0;
    case Kind::Integer: return type.load(value);
    case Kind::Real: return *static_cast<const double*>(value);
    case Kind::String: return *static_cast<const std::string*>(value);
    // Enums are stored by wire name, so renaming one there leaves existing rows with the old text.
    case Kind::Enum: return type.wire_names.at(static_cast<std::size_t>(type.load(value)));
    default: break;
  }
  // Bytes are recognised by the identity of their type description, not by a kind of their own.
  // They have to be caught here, or they would be stored as JSON text.
  if (&type == &json::type_of<Bytes>()) return *static_cast<const Bytes*>(value);
  std::string text;
  json::append_text(text, type, value);
  return text;
}

/// The fields that a write names, those of `beside` first.
std::vector<const json::Field*> written_fields(const json::Type& record, const json::Type* beside) {
  std::vector<const json::Field*> fields;
  for (const auto* type : {beside, &record}) {
    if (!type) continue;
    for (const auto& field : type->fields) {
      if (is_written(field)) fields.push_back(&field);
    }
  }
  return fields;
}

std::string insert_sql(std::string_view table, std::span<const json::Field* const> fields) {
  std::string columns;
  std::string placeholders;
  // Placeholders count from 1 in the order of `fields`: two columns give `VALUES (?1, ?2)`.
  for (int index = 1; const auto* field : fields) {
    if (index > 1) {
      columns += ", ";
      placeholders += ", ";
    }
    columns += quote_identifier(column_of(*field));
    placeholders += fmt::format("?{}", index++);
  }
  return fmt::format("INSERT INTO {} ({}) VALUES ({})", quote_identifier(table), columns, placeholders);
}

/// Every column of the record takes the new value; those that it does not name keep theirs.
std::string upsert_sql(std::string_view table, std::span<const json::Field* const> fields) {
  std::string assignments;
  for (const auto* field : fields) {
    if (!assignments.empty()) assignments += ", ";
    const auto column = quote_identifier(column_of(*field));
    assignments += fmt::format("{} = excluded.{}", column, column);
  }
  // No conflict target is named, so a clash with any unique constraint of the table, not just its
  // primary key, updates the existing row. `excluded` refers to the values already bound, so
  // nothing is bound twice.
  return fmt::format("{} ON CONFLICT DO UPDATE SET {}", insert_sql(table, fields), assignments);
}

/// As `upsert_sql`, but only the columns of `written`, the record without what stands beside it, change
/// an existing row, and only where one of them differs; `beside` holds what a new row alone is given.
std::string upsert_if_changed_sql(std::string_view table, std::span<const json::Field* const> fields,
                                  std::span<const json::Field* const> written) {
  std::string assignments;
  std::string current;
  std::string offered;
  for (const auto* field : written) {
    if (!assignments.empty()) {
      assignments += ", ";
      current += ", ";
      offered += ", ";
    }
    const auto column = quote_identifier(column_of(*field));
    assignments += fmt::format("{} = excluded.{}", column, column);
    current += column;
    offered += fmt::format("excluded.{}", column);
  }
  // `IS NOT` treats two NULLs as equal and NULL as different from a value. With `!=`, a stored
  // NULL offered 5 would compare as NULL and the change would be skipped. The bare names mean the
  // stored row.
  return fmt::format("{} ON CONFLICT DO UPDATE SET {} WHERE ({}) IS NOT ({})", insert_sql(table, fields),
                     assignments, current, offered);
}

/// The row whose key is the first field's column takes every other column of the record; there may be none.
std::string update_sql(std::string_view table, std::span<const json::Field* const> fields) {
  // For the fields id, name and active this gives `SET "name" = ?2, "active" = ?3 WHERE "id" =
  // ?1`. The key must therefore be the first written field, and at least one other must follow it,
  // or the `SET` would be empty.
  std::string assignments;
  for (int index = 2; const auto* field : fields.subspan(1)) {
    if (!assignments.empty()) assignments += ", ";
    assignments += fmt::format("{} = ?{}", quote_identifier(column_of(*field)), index++);
  }
  return fmt::format("UPDATE {} SET {} WHERE {} = ?1", quote_identifier(table), assignments,
                     quote_identifier(column_of(*fields.front())));
}

std::string select_sql(std::string_view clauses, const json::Type& record) {
  std::string columns;
  for (const auto& field : record.fields) {
    if (field.has(json::NoColumn)) continue;
    if (!columns.empty()) columns += ", ";
    const auto name = quote_identifier(field.name);
    // A computed field's `column` is an SQL expression and goes in unquoted; a plain column name
    // is quoted. Both are given the field's name as alias, so the result's columns are named after
    // the fields.
    if (field.has(json::Computed)) {
      columns += fmt::format("{} AS {}", field.column, name);
    } else if (!field.column.empty()) {
      columns += fmt::format("{} AS {}", quote_column(field.column), name);
    } else {
      columns += name;
    }
  }
  return fmt::format("SELECT {} {}", columns, clauses);
}

/// SQLite numbers the rows of a table whose key is one INTEGER column, so a row may leave that out.
bool is_numbered_by_sqlite(const TableColumn& column, std::span<const TableColumn> columns) {
  // A key of two columns, one of them INTEGER, does not qualify: SQLite numbers neither, so the
  // record has to write both.
  return column.key_position == 1 && ascii_lower(column.type) == "integer" &&
         std::ranges::count_if(columns, [](const TableColumn& other) { return other.key_position > 0; }) == 1;
}

}  // namespace

// Finds only fields that are written, so a computed field does not count as filling a column. The
// pointer leads into `record.fields`, and is null when there is no match.
const json::Field* field_for_column(const json::Type& record, std::string_view column) {
  const auto field = std::ranges::find_if(record.fields, [&](const json::Field& field) {
    return is_written(field) && column_of(field) == column;
  });
  return field == record.fields.end() ? nullptr : &*field;
}

const json::Field* field_for_column(const TableRecord& table, std::string_view column) {
  // `beside` is searched first, in the order in which its fields are written.
  if (table.beside) {
    if (const auto* field = field_for_column(table.beside(), column)) return field;
  }
  return field_for_column(table.record(), column);
}

Result<std::vector<TableColumn>> table_columns(Connection& db, std::string_view table) {
  return db.select<TableColumn>("FROM pragma_table_info(?1) ORDER BY cid", table);
}

Result<> check_table(Connection& db, const TableRecord& table) {
  const auto& record = table.record();
  const auto* beside = table.beside ? &table.beside() : nullptr;
  const auto columns = TRY(table_columns(db, table.table));
  if (columns.empty()) return storage_error("there is no table {} for {}", table.table, record.name);

  // Faults are collected rather than returned at the first, so one error names them all.
  std::vector<std::string> faults;
  for (const auto* field : written_fields(record, beside)) {
    if (std::ranges::find(columns, column_of(*field), &TableColumn::name) == columns.end())
      faults.push_back(
          fmt::format("{} has no column {} for the field {}", table.table, column_of(*field), field->name));
  }
  for (const auto& column : columns) {
    // Only a record that adds rows must fill such columns. A NOT NULL column without a default,
    // like `reason` in `cash_movements`, has to be written; `reserved_milli` in `stock_units` may
    // be left out, as it defaults to 0.
    const bool needed = table.adds_rows && (column.not_null || column.key_position > 0) && !column.fallback &&
                        !is_numbered_by_sqlite(column, columns);
    if (needed && !field_for_column(table, column.name))
      faults.push_back(
          fmt::format("{} does not write {}.{}, which a row needs", record.name, table.table, column.name));
  }
  if (faults.empty()) return {};
  return storage_error("{}", join(faults, "; "));
}

namespace detail {

// For a select, `text` is what follows the column list, starting with `FROM`; for the other
// statements it is the table's name. `beside` plays no part in a select.
std::string record_sql(Statement statement, std::string_view text, const json::Type& record,
                       const json::Type* beside) {
  if (statement == Statement::Select) return select_sql(text, record);
  const auto fields = written_fields(record, beside);
  switch (statement) {
    case Statement::Insert: return insert_sql(text, fields);
    case Statement::InsertIfNew: return insert_sql(text, fields) + " ON CONFLICT DO NOTHING";
    case Statement::Upsert: return upsert_sql(text, fields);
    case Statement::UpsertIfChanged:
      // The second list leaves out `beside`, so its columns are inserted with a new row but
      // neither compared nor changed on an existing one.
      return upsert_if_changed_sql(text, fields, written_fields(record, nullptr));
    case Statement::Update: return update_sql(text, fields);
    default: return {};
  }
}

// `beside_row` is read only when `beside` is given, and must then point to an object of that type,
// since the fields are reached through untyped pointers.
Values row_values(const json::Type& record, const void* row, const json::Type* beside,
                  const void* beside_row) {
  Values values;
  values.reserve(record.fields.size() + (beside ? beside->fields.size() : 0));
  const auto add = [&](const json::Type& type, const void* source) {
    for (const auto& field : type.fields) {
      if (is_written(field)) values.push_back(column_value(field.type(), field.in(source)));
    }
  };
  if (beside) add(*beside, beside_row);
  add(record, row);
  return values;
}

}  // namespace detail
}  // namespace tessaron::db
