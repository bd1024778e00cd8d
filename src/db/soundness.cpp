#include "db/soundness.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "db/sqlite_setup.h"

namespace tessaron::db {
namespace {

using Handle = std::unique_ptr<sqlite3, decltype([](sqlite3* database) { sqlite3_close_v2(database); })>;
using Statement =
    std::unique_ptr<sqlite3_stmt, decltype([](sqlite3_stmt* statement) { sqlite3_finalize(statement); })>;

bool means_damage(int status) {
  const int primary = status & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

std::string read_only_uri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char character : std::filesystem::absolute(file).string()) {
    if (character == '%' || character == '?' || character == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(character));
    } else {
      uri += character;
    }
  }
  // Without a write-ahead log beside it the file is taken as immutable, which keeps SQLite from making a log
  // and an index beside it that a reader could not remove again.
  std::error_code unknown;
  const bool has_log = std::filesystem::exists(file.string() + "-wal", unknown);
  return uri + (has_log ? "?mode=ro" : "?immutable=1");
}

namespace {

/// How one statement went: SQLite's status, and its words for a failure or the rows that are not "ok",
/// joined by "; ".
struct Verdict {
  int status = SQLITE_OK;
  std::string words;
};

Verdict run(sqlite3* database, const char* sql) {
  sqlite3_stmt* prepared = nullptr;
  if (const int status = sqlite3_prepare_v2(database, sql, -1, &prepared, nullptr); status != SQLITE_OK) {
    return {status, sqlite3_errmsg(database)};
  }
  const Statement statement(prepared);
  std::string words;
  int status = SQLITE_OK;
  // The first few lines tell enough; a badly damaged file can have thousands.
  for (int line = 0; line < 5 && (status = sqlite3_step(prepared)) == SQLITE_ROW; ++line) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0));
    const std::string_view said = text ? text : "";
    if (said == "ok" || sqlite3_column_type(prepared, 0) != SQLITE_TEXT) continue;
    words += words.empty() ? std::string(said) : fmt::format("; {}", said);
  }
  if (status != SQLITE_ROW && status != SQLITE_DONE) return {status, sqlite3_errmsg(database)};
  return {SQLITE_OK, words};
}

}  // namespace

Result<std::optional<std::string>> find_damage(const std::filesystem::path& file, Scrutiny scrutiny) {
  std::error_code unknown;
  if (!std::filesystem::is_regular_file(file, unknown))
    return storage_error("no database at {}", file.string());

  // A start looks at its file before any connection opens, and the first open starts SQLite.
  set_up_sqlite();
  sqlite3* opened = nullptr;
  const int status = sqlite3_open_v2(read_only_uri(file).c_str(), &opened,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE, nullptr);
  const Handle database(opened);
  if (status != SQLITE_OK) {
    if (means_damage(status)) return sqlite3_errmsg(opened);
    return storage_error("{}: {}", sqlite3_errmsg(opened), file.string());
  }

  std::vector<const char*> checks = {"SELECT COUNT(*) FROM sqlite_master"};
  if (scrutiny == Scrutiny::Pages) checks.push_back("PRAGMA quick_check");
  for (const char* sql : checks) {
    const auto verdict = run(database.get(), sql);
    if (verdict.status != SQLITE_OK && !means_damage(verdict.status)) {
      return storage_error("{}: {}", verdict.words, file.string());
    }
    if (!verdict.words.empty()) return verdict.words;
  }
  return std::nullopt;
}

}  // namespace tessaron::db
