#include "db/connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "base/log.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "db/checkpoint_hold.h"
#include "db/gathered_log.h"
#include "db/sqlite_setup.h"

namespace tessaron::db {
namespace {

constexpr int busy_timeout_ms = 5000;

/// SQLite's own default for how long a commit lets the write-ahead log grow before it checkpoints.
constexpr int autocheckpoint_pages = 1000;

/// Far more than the statements the application has; only SQL built at run time can fill it.
constexpr std::size_t max_cached_statements = 2048;

using StatementHandle =
    std::unique_ptr<sqlite3_stmt, decltype([](sqlite3_stmt* statement) { sqlite3_finalize(statement); })>;
using DatabaseHandle =
    std::unique_ptr<sqlite3, decltype([](sqlite3* database) { sqlite3_close_v2(database); })>;

Failure last_error(sqlite3* database) {
  return storage_error(sqlite3_errmsg(database));
}

/// Prepares the first statement of `sql` and leaves the rest in it. Blanks and comments give no statement.
Result<StatementHandle> prepare_next(sqlite3* database, std::string_view& sql) {
  // SQLite takes the length as an int; a longer text would be cut short or read past its end.
  if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return storage_error("{}", sqlite3_errstr(SQLITE_TOOBIG));
  }
  sqlite3_stmt* statement = nullptr;
  const char* rest = nullptr;
  if (sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()), 0, &statement, &rest) !=
      SQLITE_OK) {
    return last_error(database);
  }
  sql.remove_prefix(static_cast<std::size_t>(rest - sql.data()));
  return StatementHandle(statement);
}

/// The values are not copied: they outlive the run, after which the bindings are cleared.
int bind(sqlite3_stmt* statement, int index, const Value& value) {
  if (const auto* integer = std::get_if<i64>(&value.data))
    return sqlite3_bind_int64(statement, index, *integer);
  if (const auto* real = std::get_if<double>(&value.data))
    return sqlite3_bind_double(statement, index, *real);
  if (const auto* text = std::get_if<std::string>(&value.data)) {
    return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  if (const auto* blob = std::get_if<Bytes>(&value.data)) {
    if (blob->empty()) return sqlite3_bind_zeroblob(statement, index, 0);
    return sqlite3_bind_blob64(statement, index, blob->data(), blob->size(), SQLITE_STATIC);
  }
  return sqlite3_bind_null(statement, index);
}

Result<> bind_all(sqlite3_stmt* statement, std::span<const Value> parameters) {
  const auto needed = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement));
  if (parameters.size() != needed) {
    return storage_error("Wrong number of parameters passed to query. Got {}, needed {}",
                         std::min(parameters.size(), needed + 1), needed);
  }
  for (int index = 0; const Value& parameter : parameters) {
    if (bind(statement, ++index, parameter) != SQLITE_OK) return last_error(sqlite3_db_handle(statement));
  }
  return {};
}

/// Reads that a connection remembers between statements, and what tells it that they may no longer hold.
///
/// Its own writes it learns from the statements: as SQLite prepares one, it asks the authorizer about each
/// table that the statement or a trigger it sets off writes, and the statement carries those names to every
/// run. Other connections' commits it learns from `PRAGMA data_version`, once in each transaction, since
/// nothing another connection commits can be seen before the next one begins. Every transaction begins with a
/// statement that runs outside one, so that is where it learns that a new one may begin.
class Memory {
 public:
  /// Remembered texts are for at most this many queries and keys; past it they are forgotten.
  static constexpr std::size_t max_texts = 4096;

  /// While a statement is prepared, the tables that it writes go into `writes`.
  void noting_into(std::vector<std::string>* writes) { noting_ = writes; }

  void note_write(std::string_view table) {
    if (!noting_) {
      // A statement prepared anew in the middle of its run, after the schema changed: nothing says what it
      // had written before, so nothing remembered is trusted until the transaction ends.
      written_in_transaction();
      return;
    }
    if (std::ranges::find(*noting_, table) == noting_->end()) noting_->emplace_back(table);
  }

  /// Before a statement that writes these tables runs.
  void writing(std::span<const std::string> tables) {
    if (watched_.empty()) return;
    for (const auto& table : tables) {
      if (watched_.contains(table)) return written_in_transaction();
    }
  }

  /// Before a statement that runs outside a transaction, such as the one that begins it. The last one's
  /// writes are committed now, or were rolled back with whatever was read after them, which was not kept.
  void outside_transaction() {
    ++transactions_;
    written_ = false;
  }

  void watch(std::string_view table) {
    if (!watched_.contains(table)) watched_.emplace(table);
  }

  /// Whether this transaction has yet to be checked against other connections' commits.
  bool unchecked() const { return checked_ != transactions_; }

  /// The data version of the transaction now open, which another connection's commit changes.
  void checked(i64 data_version) {
    checked_ = transactions_;
    if (std::exchange(data_version_, data_version) != data_version) forget();
  }

  /// Whether this connection has written a watched table in the open transaction; until it ends, its reads
  /// ask the file, so that a rollback to a savepoint cannot leave a text that was taken back.
  bool written() const { return written_; }

  const std::optional<std::string>* find(std::string_view sql, std::string_view key) {
    key_of(sql, key);
    const auto found = texts_.find(key_);
    return found == texts_.end() ? nullptr : &found->second;
  }

  void keep(std::string_view sql, std::string_view key, const std::optional<std::string>& text) {
    if (texts_.size() >= max_texts) forget();
    key_of(sql, key);
    texts_.insert_or_assign(key_, text);
  }

 private:
  struct TextHash : std::hash<std::string_view> {
    using is_transparent = void;
  };

  void written_in_transaction() {
    written_ = true;
    forget();
  }
  void forget() { texts_.clear(); }
  void key_of(std::string_view sql, std::string_view key) {
    key_.assign(sql);
    key_.push_back('\0');
    key_.append(key);
  }

  std::vector<std::string>* noting_ = nullptr;
  std::unordered_set<std::string, TextHash, std::equal_to<>> watched_;
  std::unordered_map<std::string, std::optional<std::string>> texts_;
  std::string key_;
  bool written_ = false;
  u64 transactions_ = 0;
  u64 checked_ = ~u64{0};
  std::optional<i64> data_version_;
};

/// Answers that a statement may be prepared, and notes the tables that it writes.
int note_writes(void* memory, int action, const char* first, const char* second, const char*, const char*) {
  const char* table = nullptr;
  switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE: table = first; break;
    case SQLITE_ALTER_TABLE: table = second; break;
    default: return SQLITE_OK;
  }
  if (table) static_cast<Memory*>(memory)->note_write(table);
  return SQLITE_OK;
}

/// The same as `prepare_next`, noting the tables that the statement writes.
Result<StatementHandle> prepare_noting(sqlite3* database, std::string_view& sql, Memory& memory,
                                       std::vector<std::string>& writes) {
  memory.noting_into(&writes);
  const ScopeExit done([&] { memory.noting_into(nullptr); });
  return prepare_next(database, sql);
}

/// Prepared statements by their text. One that is running is marked so, and the same text can nest: a second
/// run while it runs prepares another.
class StatementCache {
 public:
  struct Statement {
    StatementHandle handle;
    Row row;
    /// The tables that it writes, itself or by its triggers.
    std::vector<std::string> writes;
    bool running = false;
  };

  /// Hashes a text by its length and its two ends alone: every statement is looked up by its text, some are a
  /// kilobyte long, and texts that share both ends and their length only share a bucket.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      constexpr std::size_t end = 48;
      const std::hash<std::string_view> hash;
      if (text.size() <= 2 * end) return hash(text);
      return hash(text.substr(0, end)) ^ (hash(text.substr(text.size() - end)) * 31) ^ text.size();
    }
  };

  /// Its nodes stay where they are as others come and go, so a running statement is held by its address, and
  /// handing it back looks nothing up.
  using Statements = std::unordered_multimap<std::string, Statement, TextHash, std::equal_to<>>;

  Result<Statement*> take(sqlite3* database, std::string_view sql, Memory& memory) {
    for (auto [cached, end] = statements_.equal_range(sql); cached != end; ++cached) {
      if (!cached->second.running) {
        cached->second.running = true;
        return &cached->second;
      }
    }

    auto rest = sql;
    std::vector<std::string> writes;
    auto handle = TRY(prepare_noting(database, rest, memory, writes));
    if (!handle) return storage_error("No statement provided");
    if (!rest.empty() && TRY(prepare_next(database, rest)))
      return storage_error("Multiple statements provided");
    if (statements_.size() >= max_cached_statements)
      std::erase_if(statements_, [](const auto& cached) { return !cached.second.running; });
    const Row row(handle.get());
    auto& made = statements_.emplace(sql, Statement{std::move(handle), row, std::move(writes), true})->second;
    return &made;
  }

  void give_back(Statement& statement) {
    sqlite3_reset(statement.handle.get());
    sqlite3_clear_bindings(statement.handle.get());
    statement.running = false;
  }

 private:
  Statements statements_;
};

/// The statements that records make, by the record, the form and the table or clauses they were made for.
class RecordStatements {
 public:
  const std::string& find(detail::Statement statement, std::string_view text, const json::Type& record,
                          const json::Type* beside) {
    const KeyView key{&record, beside, statement, text};
    if (const auto made = made_.find(key); made != made_.end()) return made->second;
    return made_
        .emplace(Key{&record, beside, statement, std::string(text)},
                 detail::record_sql(statement, text, record, beside))
        .first->second;
  }

 private:
  struct Key {
    const json::Type* record;
    const json::Type* beside;
    detail::Statement statement;
    std::string text;
  };
  struct KeyView {
    const json::Type* record;
    const json::Type* beside;
    detail::Statement statement;
    std::string_view text;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& key) const {
      return std::hash<std::string_view>{}(key.text) ^ std::hash<const void*>{}(key.record) ^
             (std::hash<const void*>{}(key.beside) << 1) ^ static_cast<std::size_t>(key.statement);
    }
    std::size_t operator()(const Key& key) const {
      return (*this)(KeyView{key.record, key.beside, key.statement, key.text});
    }
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(const auto& one, const auto& other) const {
      return one.record == other.record && one.beside == other.beside && one.statement == other.statement &&
             std::string_view(one.text) == std::string_view(other.text);
    }
  };

  // Node-based, so that a statement's text stays where it is while others are added.
  std::unordered_map<Key, std::string, KeyHash, KeyEqual> made_;
};

StatementCost take_cost(std::string_view sql, sqlite3_stmt* statement) {
  const auto take = [&](int counter) { return sqlite3_stmt_status(statement, counter, /*reset=*/1); };
  return {sql, take(SQLITE_STMTSTATUS_FULLSCAN_STEP), take(SQLITE_STMTSTATUS_AUTOINDEX),
          take(SQLITE_STMTSTATUS_VM_STEP)};
}

}  // namespace

struct Connection::State {
  DatabaseHandle database;
  StatementCache statements;
  RecordStatements record_statements;
  std::function<void(const StatementCost&)> observer;
  std::function<void(int)> log_grown;
  Memory memory;
  /// Opened while checkpoints were held, and checkpointing nothing since.
  bool held = false;

  void hold_checkpoints() {
    sqlite3_wal_autocheckpoint(database.get(), 0);
    sqlite3_db_config(database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    held = true;
  }

  /// Once no hold lives. On the connection's own thread, as everything else it does.
  void take_up_checkpoints() {
    if (!held || checkpoints_held()) return;
    held = false;
    sqlite3_db_config(database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A connection that checkpoints by hand has its own hook, which this would replace.
    if (!log_grown) sqlite3_wal_autocheckpoint(database.get(), autocheckpoint_pages);
  }
};

Connection::Connection(std::unique_ptr<State> state) : state_(std::move(state)) {}
Connection::Connection(Connection&&) noexcept = default;

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (state_) state_->take_up_checkpoints();
    state_ = std::move(other.state_);
  }
  return *this;
}

Connection::~Connection() {
  // Once the hold has ended, the last connection to close copies the log into the file, as SQLite does.
  if (state_) state_->take_up_checkpoints();
}

Result<Connection> Connection::open(const std::filesystem::path& file, Access access, LogWrites log_writes) {
  set_up_sqlite();
  const std::string& name = file.native();
  if (const auto nul = name.find('\0'); nul != name.npos)
    return storage_error("nul byte found in the path at position {}", nul);
  if (find_invalid_utf8(name)) return storage_error("Invalid path: {}", name);

  const int mode =
      access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const char* vfs = nullptr;
  if (log_writes == LogWrites::Gathered) {
    vfs = gathered_log_vfs();
    if (!vfs) return storage_error("the file layer that gathers the log's writes could not be registered");
  }
  sqlite3* opened = nullptr;
  const int status = sqlite3_open_v2(
      name.c_str(), &opened, mode | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE, vfs);
  DatabaseHandle database(opened);
  if (status != SQLITE_OK) return storage_error("{}: {}", sqlite3_errmsg(opened), name);
  sqlite3_busy_timeout(opened, busy_timeout_ms);
  auto state = std::make_unique<State>(std::move(database));
  sqlite3_set_authorizer(opened, note_writes, &state->memory);
  if (checkpoints_held()) state->hold_checkpoints();
  return Connection(std::move(state));
}

sqlite3* Connection::handle() const {
  return state_->database.get();
}

Result<> Connection::write_out_cache() {
  if (sqlite3_db_cacheflush(handle()) != SQLITE_OK) return last_error(handle());
  return {};
}

void Connection::checkpoint_by_hand(std::function<void(int pages)> committed) {
  state_->log_grown = std::move(committed);
  sqlite3_wal_hook(
      handle(),
      [](void* opaque, sqlite3*, const char*, int pages) {
        auto* state = static_cast<State*>(opaque);
        if (!state->held) state->log_grown(pages);
        return SQLITE_OK;
      },
      state_.get());
}

void Connection::observe(std::function<void(const StatementCost&)> observer) {
  state_->observer = std::move(observer);
}

Result<> Connection::step_through(std::string_view sql, Parameters parameters,
                                  FunctionRef<Result<bool>(Row&)> visit) {
  state_->take_up_checkpoints();
  auto& taken = *TRY(state_->statements.take(handle(), sql, state_->memory));
  sqlite3_stmt* statement = taken.handle.get();
  if (sqlite3_get_autocommit(handle()) != 0) state_->memory.outside_transaction();
  if (!taken.writes.empty()) state_->memory.writing(taken.writes);
  const ScopeExit finish([&] {
    const auto cost = take_cost(sql, statement);
    state_->statements.give_back(taken);
    if (state_->observer) state_->observer(cost);
  });

  TRY(bind_all(statement, parameters));
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
    taken.row.stepped();
    if (!TRY(visit(taken.row))) break;
  }

  // A write that is left at its first RETURNING row commits in the reset, and can fail there.
  if (status == SQLITE_ROW) status = sqlite3_reset(statement);
  if (status != SQLITE_DONE && status != SQLITE_OK) return last_error(handle());
  return {};
}

Result<> Connection::each_row(std::string_view sql, Parameters parameters,
                              FunctionRef<Result<>(Row&)> visit) {
  return step_through(sql, parameters, [&](Row& row) -> Result<bool> {
    TRY(visit(row));
    return true;
  });
}

Result<i64> Connection::execute(std::string_view sql, Parameters parameters) {
  if (TRY(has_row(sql, parameters)))
    return storage_error("Execute returned results - did you mean to call query?");
  return sqlite3_changes64(handle());
}

Result<bool> Connection::has_row(std::string_view sql, Parameters parameters) {
  bool found = false;
  TRY(step_through(sql, parameters, [&](Row&) -> Result<bool> {
    found = true;
    return false;
  }));
  return found;
}

Result<> Connection::read_first(std::string_view sql, Parameters parameters, const json::Type& type,
                                void* target) {
  Result<> read = storage_error("Query returned no rows");
  TRY(step_through(sql, parameters, [&](Row& row) -> Result<bool> {
    read = row.read(type, target);
    return false;
  }));
  return read;
}

Result<> Connection::collect(std::string_view sql, Parameters parameters, const json::Type& container,
                             void* target) {
  return step_through(sql, parameters, [&](Row& row) -> Result<bool> {
    TRY(row.read(container.element(), container.emplace(target, 0)));
    return container.kind == json::Type::Kind::List;
  });
}

Result<> Connection::run_script(std::string_view sql) {
  state_->take_up_checkpoints();
  while (!sql.empty()) {
    std::vector<std::string> writes;
    const auto statement = TRY(prepare_noting(handle(), sql, state_->memory, writes));
    if (!statement) continue;
    if (sqlite3_get_autocommit(handle()) != 0) state_->memory.outside_transaction();
    state_->memory.writing(writes);
    int status = SQLITE_ROW;
    while (status == SQLITE_ROW) status = sqlite3_step(statement.get());
    if (status != SQLITE_DONE) return last_error(handle());
  }
  return {};
}

bool Connection::in_transaction() const {
  return sqlite3_get_autocommit(handle()) == 0;
}

Result<> Connection::in_transaction(std::string_view begin, FunctionRef<Result<>()> work) {
  const bool nested = sqlite3_get_autocommit(handle()) == 0;
  TRY(run(nested ? "SAVEPOINT nested" : begin));
  bool committed = false;
  const ScopeExit undo([&] {
    // After some errors (a full disk) SQLite has rolled back already, and this one fails harmlessly.
    if (!committed) (void)run_script(nested ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
  });
  TRY(work());
  TRY(run(nested ? "RELEASE nested" : "COMMIT"));
  committed = true;
  return {};
}

Result<std::optional<std::string>> Connection::remembered_text(std::string_view table, std::string_view sql,
                                                               std::string_view key) {
  auto& memory = state_->memory;
  memory.watch(table);
  if (sqlite3_get_autocommit(handle()) != 0) return maybe<std::string>(sql, key);
  if (memory.unchecked()) memory.checked(TRY(one<i64>("PRAGMA data_version")));
  if (memory.written()) return maybe<std::string>(sql, key);
  if (const auto* known = memory.find(sql, key)) return *known;
  auto text = TRY(maybe<std::string>(sql, key));
  memory.keep(sql, key, text);
  return text;
}

const std::string& Connection::record_sql(detail::Statement statement, std::string_view text,
                                          const json::Type& record, const json::Type* beside) {
  return state_->record_statements.find(statement, text, record, beside);
}

Result<i64> Connection::write_row(detail::Statement statement, std::string_view table,
                                  const json::Type& record, const void* row, const json::Type* beside,
                                  const void* beside_row) {
  return execute(record_sql(statement, table, record, beside),
                 detail::row_values(record, row, beside, beside_row));
}

std::string quote_identifier(std::string_view name) {
  return fmt::format("\"{}\"", replace_all(name, "\"", "\"\""));
}

}  // namespace tessaron::db
