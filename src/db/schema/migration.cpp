/*
 * Brings a stored database to the wanted shape by comparison. The schema scripts are run in an
 * in-memory database, whose `sqlite_master` then lists what should exist, and `migrate` walks that
 * list. A table is created, extended or rebuilt according to its columns, while an index or a view
 * is compared by its SQL text. Tables go first, because a rebuild drops the old table together
 * with its indexes and the later steps put those back. For tables only absent columns, NOT NULL
 * that has to be lifted and whole-unit stock count as differences, so a changed type or default
 * leaves an existing table as it is.
 */
#include "db/schema/migration.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "db/schema/tables.h"

namespace tessaron::db::schema {
namespace {

/// A table, an index or a view, with the statement that creates it.
struct Definition {
  RECORD(Definition);
  FIELD(std::string, type);
  FIELD(std::string, name);
  FIELD(std::string, sql);
};

using Column = TableColumn;
using Columns = std::vector<Column>;

/// Stock was once counted in whole units, under the name that now ends in `_milli`.
constexpr std::string_view whole_unit_tables[] = {"stock_units", "stock_movements"};

// A mistake in a script fails here, before the real file has been touched. The order of the
// scripts is also the order in which `migrate` meets their objects.
Result<Connection> fresh_schema() {
  auto fresh = TRY(Connection::open(":memory:"));
  for (const auto tables : {event_log_tables, orders_tables, kitchen_tables, payments_tables, stock_tables,
                            guests_tables, reference_tables, bookkeeping_tables}) {
    TRY(fresh.run_script(tables));
  }
  return fresh;
}

// The pointer leads into `columns` and is good only as long as that vector lives unchanged. A
// column that is not there gives nullptr, so callers use the result as a yes or no too.
const Column* find(const Columns& columns, std::string_view name) {
  const auto found = std::ranges::find(columns, name, &Column::name);
  return found == columns.end() ? nullptr : &*found;
}

Result<> add_column(Connection& db, std::string_view table, const Column& column) {
  auto sql =
      fmt::format("ALTER TABLE {} ADD COLUMN {} {}", table, quote_identifier(column.name), column.type);
  // SQLite refuses to add a NOT NULL column without a default, as existing rows would have no
  // value for it. Such a column is therefore added as nullable: `attempts INTEGER NOT NULL DEFAULT
  // 0` keeps its NOT NULL, while `gross_total INTEGER NOT NULL` loses it and reads NULL in old
  // rows.
  if (column.fallback) sql += (column.not_null ? " NOT NULL DEFAULT " : " DEFAULT ") + *column.fallback;
  return db.run_script(sql);
}

/// A table as the file has it and as it should be.
struct TableShapes {
  const Definition& table;
  Columns stored;
  Columns wanted;

  // True for a stored `qty` when the wanted table has `qty_milli` and the stored one does not yet.
  // The last condition keeps the scaling from happening twice: once the file has the new column,
  // later runs leave both alone.
  bool counts_whole_units(const Column& column) const {
    const auto successor = column.name + "_milli";
    return std::ranges::count(whole_unit_tables, table.name) && find(wanted, successor) &&
           !find(stored, successor);
  }

  // Only lifting NOT NULL counts. A stored column that allows NULL where the wanted one does not
  // is left alone, since its rows may hold NULLs that a copy would fail on. Key columns are passed
  // over, being those with a `key_position` other than 0.
  bool refuses_wanted_nulls(const Column& column) const {
    const auto* now = find(wanted, column.name);
    return now && column.not_null && !now->not_null && column.key_position == 0;
  }

  /// SQLite can add a column to a table, but not change one.
  bool needs_rebuilding() const {
    return std::ranges::any_of(stored, [&](const Column& column) {
      return counts_whole_units(column) || refuses_wanted_nulls(column);
    });
  }
};

// Renames the old table out of the way, creates the new one, copies the rows and drops the old.
// `shapes` was read before the rename and stays as it was, so its answers still describe the old
// table throughout.
Result<> rebuild_table(Connection& db, const TableShapes& shapes) {
  const auto& table = shapes.table.name;
  // In the legacy mode, views keep pointing at the name instead of following the old table.
  TRY(db.run_script(fmt::format(
      "PRAGMA legacy_alter_table = ON; ALTER TABLE {0} RENAME TO {0}_old; PRAGMA legacy_alter_table = OFF;",
      table)));
  // The name is free only after the rename. The old indexes went along with the renamed table and
  // disappear with it, to be made again when `migrate` comes to them.
  TRY(db.run_script(shapes.table.sql));

  std::vector<std::string> targets, sources, relaxed;
  bool rescaled_any = false;
  for (const auto& column : shapes.stored) {
    const bool rescaled = shapes.counts_whole_units(column);
    rescaled_any = rescaled_any || rescaled;
    if (shapes.refuses_wanted_nulls(column)) relaxed.push_back(column.name);
    // A column that the wanted table does not know is added to the new one first, so that its
    // values have somewhere to go. A rescaled column is left out because its values move to the
    // `_milli` name.
    if (!rescaled && !find(shapes.wanted, column.name)) TRY(add_column(db, table, column));
    // `targets` and `sources` grow in step, one entry each per stored column, since the INSERT
    // pairs them by position. A stored count of 3 in `qty` is read as `qty * 1000` and lands in
    // `qty_milli` as 3000.
    targets.push_back(quote_identifier(rescaled ? column.name + "_milli" : column.name));
    sources.push_back(quote_identifier(column.name) + (rescaled ? " * 1000" : ""));
  }
  // Columns that only the new table has are not listed, so they take their defaults. One with NOT
  // NULL and no default would make the copy fail here, before the DROP.
  TRY(db.run_script(fmt::format("INSERT INTO {0} ({1}) SELECT {2} FROM {0}_old; DROP TABLE {0}_old;", table,
                                join(targets, ", "), join(sources, ", "))));
  if (!relaxed.empty()) log::info("db: rebuilt {} so {} may be absent", table, join(relaxed, ", "));
  if (rescaled_any) log::info("db: rescaled {} to thousandths", table);
  return {};
}

Result<> update_table(Connection& db, const TableShapes& shapes) {
  // No stored columns means that the file has no such table, so the wanted statement creates it
  // whole.
  if (shapes.stored.empty()) return db.run_script(shapes.table.sql);
  // A rebuild starts from the wanted statement and so brings in new columns as well, which is why
  // nothing is left to add after it.
  if (shapes.needs_rebuilding()) return rebuild_table(db, shapes);

  for (const auto& column : shapes.wanted) {
    if (find(shapes.stored, column.name)) continue;
    TRY(add_column(db, shapes.table.name, column));
    log::info("db: added missing column {}.{}", shapes.table.name, column.name);
  }
  return {};
}

/// Indexes and views hold nothing of their own, so one that differs is simply made again.
Result<> update_derived(Connection& db, const Definition& wanted) {
  // SQLite keeps the statement's text, so even a change of spacing within an index here makes it
  // again once. That costs time on a large table but no data.
  if (TRY(db.exists("SELECT 1 FROM sqlite_master WHERE name = ?1 AND sql = ?2", wanted.name, wanted.sql))) {
    return {};
  }
  // `type` is 'index' or 'view' and serves as the keyword after DROP. IF EXISTS covers an object
  // that is new to the file.
  return db.run_script(fmt::format("DROP {} IF EXISTS {}; {};", wanted.type, wanted.name, wanted.sql));
}

}  // namespace

// Only objects of the fresh schema are visited, so a table, index or view that the file has beyond
// them is never dropped.
Result<> migrate(Connection& db) {
  auto fresh = TRY(fresh_schema());
  // Names with the `sqlite_` prefix belong to SQLite itself, such as the indexes behind primary
  // keys, and cannot be created by hand. `type != 'table'` is 0 for tables and 1 for the rest,
  // which puts tables first, and rowid keeps the scripts' order within each group.
  const auto definitions = TRY(fresh.all<Definition>(R"(
      SELECT type, name, sql FROM sqlite_master
       WHERE name NOT LIKE 'sqlite_%'
       ORDER BY type != 'table', rowid)"));

  for (const auto& definition : definitions) {
    if (definition.type != "table") {
      TRY(update_derived(db, definition));
      continue;
    }
    // Columns are read just before use, one table at a time, and `fresh` has to stay open for that
    // until the loop ends.
    auto stored = TRY(table_columns(db, definition.name));
    auto wanted = TRY(table_columns(fresh, definition.name));
    TRY(update_table(db, {definition, std::move(stored), std::move(wanted)}));
  }
  return {};
}

}  // namespace tessaron::db::schema
