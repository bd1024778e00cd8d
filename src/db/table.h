#pragma once

#include <string_view>

#include "base/result.h"
#include "db/value.h"

namespace tessaron::db {

/// A table and the record that its rows are written from, so that `Connection::insert` takes no other:
///
///     inline constexpr db::Table<PurchaseReceipt> purchase_receipts{"purchase_receipts"};
///     db.insert(purchase_receipts, {.receive_id = receipt.receive_id,
///                                   .purchase_order_id = receipt.purchase_order_id,
///                                   .document = event.payload.dump(),
///                                   .received_at = event.created_at,
///                                   .business_date = event.business_date});
///
/// Each field goes into the column of its name, or of its `column` option; a `computed` field is only read.
/// The record may leave out a column that allows NULL or has a default. `check_table` says whether the two
/// agree, which a test does for every table of a venue's file.
///
/// Where a view is the row as it is read, but the row holds more than the view shows (the order that it
/// belongs to, who filed it), a second record says what stands beside the view, and a write takes both:
///
///     inline constexpr db::Table<TenderView, TenderFiling> tenders{"tenders"};
///     db.insert(tenders, {.order_id = order_id, .staff_id = staff_id}, view);
template <json::Record Row, class Beside = void>
struct Table {
  std::string_view name;
};

/// A table and its records' descriptions, whatever the records.
struct TableRecord {
  template <class Row>
  TableRecord(const Table<Row>& table) : table(table.name), record(&json::type_of<Row>) {}

  template <class Row, json::Record Beside>
  TableRecord(const Table<Row, Beside>& table)
      : table(table.name), record(&json::type_of<Row>), beside(&json::type_of<Beside>) {}

  /// The table of a record that only edits rows that another record added (`Connection::update`), which
  /// therefore need not write the columns that a new row needs.
  static TableRecord edits(TableRecord table) {
    table.adds_rows = false;
    return table;
  }

  std::string_view table;
  json::TypeRef record;
  json::TypeRef beside = nullptr;
  bool adds_rows = true;
};

/// The field's column, or what a query reads it as.
inline std::string_view column_of(const json::Field& field) {
  return field.column.empty() ? field.name : field.column;
}

/// The field of `record` that writes `column`, if any.
const json::Field* field_for_column(const json::Type& record, std::string_view column);

/// The field of either record of the table that writes `column`, if any.
const json::Field* field_for_column(const TableRecord& table, std::string_view column);

class Connection;

/// A column of a table as SQLite describes it.
struct TableColumn {
  RECORD(TableColumn);
  FIELD(std::string, name);
  FIELD(std::string, type);
  FIELD(bool, not_null, column("notnull"));
  FIELD(std::optional<std::string>, fallback, column("dflt_value"), "Its default, as SQL.");
  FIELD(i64, key_position, column("pk"), "Its place in the table's key, from 1; 0 outside it.");
};

/// The columns of a table, in their order; none when there is no such table.
Result<std::vector<TableColumn>> table_columns(Connection& db, std::string_view table);

/// Fails, naming each, when a field of the record has no column in the table, or when a record that adds rows
/// leaves out a column that a row cannot do without: NOT NULL with no default, or part of a key that SQLite
/// does not number itself.
Result<> check_table(Connection& db, const TableRecord& table);

namespace detail {

enum class Statement { Select, Insert, InsertIfNew, Upsert, UpsertIfChanged, Update };

/// `text` is the table, or for a select the clauses from `FROM` on. A write takes the columns of `beside`
/// first, where there is one.
std::string record_sql(Statement statement, std::string_view text, const json::Type& record,
                       const json::Type* beside = nullptr);

/// The parameters of an insert: each written field of `beside`, where there is one, then of `record`, as
/// its column holds it.
Values row_values(const json::Type& record, const void* row, const json::Type* beside = nullptr,
                  const void* beside_row = nullptr);

}  // namespace detail

}  // namespace tessaron::db
