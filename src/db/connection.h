#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>

#include "base/function_ref.h"
#include "base/result.h"
#include "db/row.h"
#include "db/table.h"
#include "db/value.h"

struct sqlite3;

namespace tessaron::db {

enum class Access { ReadWrite, ReadOnly };

/// How a connection writes its write-ahead log: as SQLite does, a header and a page apart for each page, or
/// gathered into one write for each commit (`gathered_log.h`).
enum class LogWrites { Apart, Gathered };

/// What one run of a statement cost, by SQLite's own counters.
struct StatementCost {
  std::string_view sql;
  int full_scan_steps;
  int automatic_index_rows;
  int machine_steps;
};

namespace detail {

template <class... Args>
std::array<Value, sizeof...(Args)> parameters(const Args&... args) {
  return {Value(args)...};
}

inline const Values& parameters(const Values& values) {
  return values;
}

}  // namespace detail

/// One SQLite connection, for one thread at a time. Statements take their parameters as `?1`, `?2`, … and
/// stay prepared, so write the SQL where it is used. `Row` says how rows become values.
class Connection {
 public:
  /// Opens the file, creating it for `ReadWrite`; a `file:` URI names one too. It sets up neither journal nor
  /// schema.
  static Result<Connection> open(const std::filesystem::path& file, Access access = Access::ReadWrite,
                                 LogWrites log_writes = LogWrites::Apart);

  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;
  ~Connection();

  /// A statement that answers no rows.
  Result<> run(std::string_view sql, const auto&... args) {
    TRY(execute(sql, detail::parameters(args...)));
    return {};
  }

  /// The same, telling how many rows it changed.
  Result<i64> run_counting(std::string_view sql, const auto&... args) {
    return execute(sql, detail::parameters(args...));
  }

  /// Several statements without parameters. Rows are ignored, so this is also how to set a PRAGMA.
  Result<> run_script(std::string_view sql);

  /// The first row, if there is one.
  template <class T>
  Result<std::optional<T>> maybe(std::string_view sql, const auto&... args) {
    std::optional<T> row;
    TRY(collect(sql, detail::parameters(args...), json::type_of<std::optional<T>>(), &row));
    return row;
  }

  /// The first row; that there is none is a storage error.
  template <class T>
  Result<T> one(std::string_view sql, const auto&... args) {
    T row{};
    TRY(read_first(sql, detail::parameters(args...), json::type_of<T>(), &row));
    return row;
  }

  template <class T>
  Result<std::vector<T>> all(std::string_view sql, const auto&... args) {
    std::vector<T> rows;
    TRY(collect(sql, detail::parameters(args...), json::type_of<std::vector<T>>(), &rows));
    return rows;
  }

  Result<bool> exists(std::string_view sql, const auto&... args) {
    return has_row(sql, detail::parameters(args...));
  }

  /// Every row of a query that is written from `FROM` on; the columns are the record's fields, each read as
  /// its `column` or `computed` option says: `db.select<TenderView>("FROM tenders WHERE order_id = ?1", id)`.
  template <json::Record T>
  Result<std::vector<T>> select(std::string_view clauses, const auto&... args) {
    return all<T>(record_sql(detail::Statement::Select, clauses, json::type_of<T>()), args...);
  }

  /// The first row of such a query, if there is one.
  template <json::Record T>
  Result<std::optional<T>> select_first(std::string_view clauses, const auto&... args) {
    return maybe<T>(record_sql(detail::Statement::Select, clauses, json::type_of<T>()), args...);
  }

  /// The first row of such a query; that there is none is a storage error.
  template <json::Record T>
  Result<T> select_one(std::string_view clauses, const auto&... args) {
    return one<T>(record_sql(detail::Statement::Select, clauses, json::type_of<T>()), args...);
  }

  /// Visits the rows of such a query one at a time, without holding them all. `visit` may run other
  /// statements.
  template <json::Record T>
  Result<> select_each(std::string_view clauses, std::span<const Value> parameters,
                       FunctionRef<Result<>(const T&)> visit) {
    return each_row(record_sql(detail::Statement::Select, clauses, json::type_of<T>()), parameters,
                    [&](Row& row) -> Result<> { return visit(TRY(row.as<T>())); });
  }

  /// Writes the record as a new row of its table. A table whose record has another beside it takes that
  /// first: `db.insert(table, beside, row)`.
  template <class Row>
  Result<> insert(const Table<Row>& table, const Row& row) {
    return written(write(detail::Statement::Insert, table, row));
  }

  template <class Row, json::Record Beside>
  Result<> insert(const Table<Row, Beside>& table, const Beside& beside, const Row& row) {
    return written(write(detail::Statement::Insert, table, row, &beside));
  }

  /// The same, unless the table holds a row with its key, which stays as it was. Answers whether it wrote.
  template <class Row>
  Result<bool> insert_if_new(const Table<Row>& table, const Row& row) {
    return TRY(write(detail::Statement::InsertIfNew, table, row)) > 0;
  }

  /// Writes the record as a row, or over the row with its key: the columns that the record names take its
  /// values, and the others keep theirs.
  template <class Row>
  Result<> upsert(const Table<Row>& table, const Row& row) {
    return written(write(detail::Statement::Upsert, table, row));
  }

  template <class Row, json::Record Beside>
  Result<> upsert(const Table<Row, Beside>& table, const Beside& beside, const Row& row) {
    return written(write(detail::Statement::Upsert, table, row, &beside));
  }

  /// The same as `upsert`, but a row that holds the record's values already is left as it is. Answers whether
  /// it wrote, so that only a real change counts.
  template <class Row>
  Result<bool> upsert_if_changed(const Table<Row>& table, const Row& row) {
    return TRY(write(detail::Statement::UpsertIfChanged, table, row)) > 0;
  }

  /// What stands beside the record goes into a new row only.
  template <class Row, json::Record Beside>
  Result<bool> upsert_if_changed(const Table<Row, Beside>& table, const Beside& beside, const Row& row) {
    return TRY(write(detail::Statement::UpsertIfChanged, table, row, &beside)) > 0;
  }

  /// Writes the record over the row whose key is its first field: the columns that the record names take
  /// its values, and the others keep theirs. Where there is no such row, nothing is written.
  template <class Row>
  Result<> update(const Table<Row>& table, const Row& row) {
    return written(write(detail::Statement::Update, table, row));
  }

  /// Visits rows without holding them all. `visit` may run other statements.
  Result<> each_row(std::string_view sql, std::span<const Value> parameters,
                    FunctionRef<Result<>(Row&)> visit);

  /// Runs `work`, which answers a `Result`, and commits unless it fails or throws. Transactions nest.
  auto transaction(auto&& work) -> decltype(work()) { return atomically("BEGIN IMMEDIATE", work); }

  /// Whether a transaction is open, which SQLite may have ended of itself after some errors (a full disk).
  bool in_transaction() const;

  /// Runs `work` against one unchanging state of the database, without holding up the writer.
  auto snapshot(auto&& work) -> decltype(work()) { return atomically("BEGIN", work); }

  /// The text that `sql` reads from `table` alone for the key `?1`, or none: for a small table that every
  /// command reads and few write, such as the venue's settings. Inside a transaction the answer is remembered
  /// and given again without asking the file, until this connection writes to `table` or a transaction begins
  /// after another connection has committed. Outside a transaction it always asks the file.
  Result<std::optional<std::string>> remembered_text(std::string_view table, std::string_view sql,
                                                     std::string_view key);

  /// Tells `observer` the cost of every statement from now on.
  void observe(std::function<void(const StatementCost&)> observer);

  /// Inside a write transaction, writes the pages that it has changed out of the cache, into the write-ahead
  /// log, as a full cache spills them: the commit then has only what changes after to write.
  Result<> write_out_cache();

  /// From now on a commit leaves a long write-ahead log to be checkpointed by its owner, and tells
  /// `committed`, inside the commit, how many pages the log holds after it; while the connection holds its
  /// checkpoints (`checkpoint_hold.h`), it is not told.
  void checkpoint_by_hand(std::function<void(int pages)> committed);

 private:
  struct State;
  using Parameters = std::span<const Value>;

  explicit Connection(std::unique_ptr<State> state);

  sqlite3* handle() const;

  /// Steps until the rows end or `visit` answers false.
  Result<> step_through(std::string_view sql, Parameters parameters, FunctionRef<Result<bool>(Row&)> visit);
  Result<i64> execute(std::string_view sql, Parameters parameters);
  Result<bool> has_row(std::string_view sql, Parameters parameters);
  Result<> read_first(std::string_view sql, Parameters parameters, const json::Type& type, void* target);
  /// Fills a list with every row, or an optional with the first.
  Result<> collect(std::string_view sql, Parameters parameters, const json::Type& container, void* target);
  Result<> in_transaction(std::string_view begin, FunctionRef<Result<>()> work);

  /// The text of a statement that a record's fields make, made once for each table or clauses.
  const std::string& record_sql(detail::Statement statement, std::string_view text, const json::Type& record,
                                const json::Type* beside = nullptr);
  /// Answers how many rows it changed.
  template <class Row, class Beside>
  Result<i64> write(detail::Statement statement, const Table<Row, Beside>& table, const Row& row,
                    const Beside* beside = nullptr) {
    if constexpr (std::is_void_v<Beside>) {
      return write_row(statement, table.name, json::type_of<Row>(), &row, nullptr, nullptr);
    } else {
      return write_row(statement, table.name, json::type_of<Row>(), &row, &json::type_of<Beside>(), beside);
    }
  }
  Result<i64> write_row(detail::Statement statement, std::string_view table, const json::Type& record,
                        const void* row, const json::Type* beside, const void* beside_row);
  static Result<> written(Result<i64> count) {
    if (!count) return Failure(count.error());
    return {};
  }

  auto atomically(std::string_view begin, auto& work) -> decltype(work()) {
    std::optional<decltype(work())> outcome;
    TRY(in_transaction(begin, [&]() -> Result<> {
      if (outcome.emplace(work())) return {};
      return Failure(outcome->error());
    }));
    return *std::move(outcome);
  }

  std::unique_ptr<State> state_;
};

/// A table or column name, quoted so that it can only be a name.
std::string quote_identifier(std::string_view name);

}  // namespace tessaron::db
