#include "projection/read_model.h"

#include <filesystem>
#include <ranges>
#include <unordered_map>

#include "base/ids.h"
#include "base/log.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "db/fill.h"
#include "db/sync_state.h"
#include "projection/event_log.h"
#include "projection/projector.h"
#include "projection/stored/event_log.h"

namespace tessaron::projection {
namespace {

const Projector* find_projector(std::string_view type) {
  static const auto by_type = [] {
    std::unordered_map<std::string_view, const Projector*> index;
    for (const auto& projector : all_projectors()) index.emplace(projector.type, &projector);
    return index;
  }();
  const auto found = by_type.find(type);
  return found == by_type.end() ? nullptr : found->second;
}

void count_skipped(RebuildReport& report, const Event& event, const std::string& reason) {
  log::warn("rebuild: skipping unreadable event — {}", reason);
  ++report.skipped;
  const auto kind = std::ranges::find(report.skipped_by_type, event.type, &SkippedKind::event_type);
  if (kind != report.skipped_by_type.end()) {
    ++kind->count;
  } else {
    report.skipped_by_type.push_back({.event_type = event.type, .count = 1, .reason = reason});
  }
}

Result<> replay(db::Connection& db, const Event& event, RebuildReport& report) {
  const auto applied = project_event(db, event);
  if (applied) {
    ++report.applied;
  } else if (applied.error().kind == Error::Kind::Projection) {
    count_skipped(report, event, applied.error().message);
  } else {
    return applied;
  }
  return {};
}

Result<RebuildReport> replay_in_place(db::Connection& db) {
  return db.transaction([&]() -> Result<RebuildReport> {
    RebuildReport report;
    TRY(clear_read_tables(db));
    TRY(each_logged_event(db, [&](const Event& event) { return replay(db, event, report); }));
    return report;
  });
}

void remove_scratch(const std::filesystem::path& file) {
  std::error_code ignored;
  for (const auto* suffix : {"", "-journal", "-wal", "-shm"})
    std::filesystem::remove(file.string() + suffix, ignored);
}

/// The statements that make the read tables as the venue has them: the tables, their indexes, and the views,
/// which read them.
Result<std::vector<std::string>> read_table_definitions(db::Connection& db, std::string_view schema) {
  std::vector<std::string> definitions;
  for (const auto table : std::views::reverse(read_tables)) {
    auto statements = TRY(db.all<std::string>(
        fmt::format("SELECT sql FROM {}.sqlite_schema WHERE tbl_name = ?1 AND type IN ('table', 'index') AND "
                    "sql IS NOT NULL ORDER BY type != 'table', rowid",
                    schema),
        table));
    std::ranges::move(statements, std::back_inserter(definitions));
  }
  auto views = TRY(db.all<std::string>(
      fmt::format("SELECT sql FROM {}.sqlite_schema WHERE type = 'view' ORDER BY rowid", schema)));
  std::ranges::move(views, std::back_inserter(definitions));
  return definitions;
}

/// Replays the log into a new file of read tables alone. Everything else that the projectors read, the log
/// first, is the venue's, attached beneath it: a redaction writes to the log as it did the first time, which
/// leaves the log as it was. The new file is thrown away if anything goes wrong, so it keeps no journal and
/// is never synced.
Result<RebuildReport> replay_beside(db::Connection& db, const std::filesystem::path& beside,
                                    std::function<void(const db::StatementCost&)> observer) {
  const auto venue = TRY(db.one<std::string>("SELECT file FROM pragma_database_list WHERE name = 'main'"));
  auto scratch = TRY(db::Connection::open(beside));
  scratch.observe(std::move(observer));
  TRY(scratch.run_script(R"(
      PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA foreign_keys = ON;
      PRAGMA cache_size = -65536;)"));
  TRY(scratch.run("ATTACH DATABASE ?1 AS venue", venue));
  for (const auto& definition : TRY(read_table_definitions(scratch, "venue")))
    TRY(scratch.run_script(definition));
  // Deferred, so that the venue's file is locked for writing only if a redaction writes to it.
  return scratch.snapshot([&]() -> Result<RebuildReport> {
    RebuildReport report;
    TRY(each_logged_event(scratch, [&](const Event& event) { return replay(scratch, event, report); }));
    return report;
  });
}

/// Whether a read table holds the rebuilt rows already: as many, and each under its rowid (or its key, in a
/// table without one), value for value and of the same type. A rebuild mostly makes again what the projectors
/// made the first time, and a table that it leaves as it lies is not written once more through the venue's
/// log, whose index grows with each page written while each page that SQLite takes back from the free list of
/// the same transaction is looked up in it.
Result<bool> holds_the_rebuilt_rows(db::Connection& db, std::string_view table) {
  const auto name = db::quote_identifier(table);
  if (TRY(db.one<i64>(fmt::format("SELECT count(*) FROM main.{}", name))) !=
      TRY(db.one<i64>(fmt::format("SELECT count(*) FROM rebuilt.{}", name)))) {
    return false;
  }
  const bool has_rowid = !TRY(
      db.exists("SELECT 1 FROM pragma_table_list WHERE schema = 'main' AND name = ?1 AND wr = 1", table));
  std::vector<std::string> alike;
  if (has_rowid) alike.emplace_back("r.rowid = m.rowid");
  // A column's affinity turns a number into one type, so that values of the same column that compare equal
  // are of the same type too; only in a column of no affinity could 1 stand beside 1.0.
  for (
      const auto& [column, key, untyped] : TRY(db.all<std::tuple<std::string, i64, bool>>(
          "SELECT name, pk, upper(type) NOT GLOB '*INT*' AND upper(type) NOT GLOB '*CHAR*' AND upper(type) NOT "
          "GLOB '*CLOB*' AND upper(type) NOT GLOB '*TEXT*' AND (type = '' OR upper(type) GLOB '*BLOB*') FROM "
          "pragma_table_info(?1, 'main') ORDER BY pk DESC, cid",
          table))) {
    const auto quoted = db::quote_identifier(column);
    // Found by the key as its index orders it, then compared byte for byte.
    if (!has_rowid && key > 0) alike.push_back(fmt::format("r.{0} = m.{0}", quoted));
    alike.push_back(fmt::format("r.{0} IS m.{0} COLLATE BINARY", quoted));
    if (untyped) alike.push_back(fmt::format("typeof(r.{0}) = typeof(m.{0})", quoted));
  }
  return !TRY(db.exists(
      fmt::format("SELECT 1 FROM main.{0} AS m WHERE NOT EXISTS (SELECT 1 FROM rebuilt.{0} AS r WHERE {1})",
                  name, join(alike, " AND "))));
}

/// Puts the rebuilt rows in place of the read tables' in one transaction. Both files' tables were made by the
/// same statements, so SQLite copies each table and each of its indexes as they lie, in order, without a
/// search for where each row goes; the rows keep their rowids. Tables that hold the rebuilt rows already are
/// left alone.
Result<> take_read_tables_from(db::Connection& db, const std::filesystem::path& beside) {
  TRY(db.run("ATTACH DATABASE ?1 AS rebuilt", beside.string()));
  const ScopeExit detach([&] {
    if (const auto detached = db.run_script("DETACH DATABASE rebuilt"); !detached)
      log::warn("rebuild: {}", detached.error().message);
  });
  return db.transaction([&]() -> Result<> {
    TRY(db.run_script("PRAGMA defer_foreign_keys = ON"));
    std::vector<std::string> differing;
    for (const auto table : read_tables) {
      if (!TRY(holds_the_rebuilt_rows(db, table))) differing.push_back(db::quote_identifier(table));
    }
    for (const auto& table : differing) TRY(db.run_script(fmt::format("DELETE FROM main.{}", table)));
    for (const auto& table : std::views::reverse(differing))
      TRY(db.run_script(fmt::format("INSERT INTO main.{0} SELECT * FROM rebuilt.{0}", table)));
    return {};
  });
}

}  // namespace

Result<> store_event(db::Connection& db, const Event& event, std::string_view actor_staff_id,
                     std::string_view device_id) {
  auto row = db::fill<stored::LoggedEvent>(event);
  row.actor_staff_id = actor_staff_id;
  row.device_id = device_id;
  row.payload = event.payload.dump();
  TRY(db.insert(stored::order_events, row));
  return project_event(db, event);
}

Result<> project_event(db::Connection& db, const Event& event) {
  const auto* projector = find_projector(event.type);
  if (!projector)
    log::warn("ignoring unknown event type {} (epoch {}, seq {})", event.type, event.epoch, event.seq);
  if (!projector || !projector->apply) return {};
  return projector->apply(db, event);
}

Result<> clear_read_tables(db::Connection& db) {
  for (const auto table : read_tables) TRY(db.run(fmt::format("DELETE FROM {}", table)));
  return {};
}

void discard_unfinished_rebuilds(const std::filesystem::path& venue_file) {
  const auto prefix = venue_file.filename().string() + std::string(rebuild_suffix);
  const auto directory = venue_file.has_parent_path() ? venue_file.parent_path() : ".";
  std::error_code failed;
  for (std::filesystem::directory_iterator entry(directory, failed), end; !failed && entry != end;
       entry.increment(failed)) {
    if (!entry->path().filename().string().starts_with(prefix)) continue;
    std::error_code ignored;
    if (std::filesystem::remove(entry->path(), ignored))
      log::warn("rebuild: removed {}, which a rebuild that did not finish left behind",
                entry->path().string());
  }
}

Result<> note_skipped_events(db::Connection& db) {
  return db::write_sync_state(db, db::SyncKey::events_skipped, "true");
}

Result<RebuildReport> rebuild_read_model(db::Connection& db,
                                         std::function<void(const db::StatementCost&)> observer) {
  if (TRY(db::read_sync_state(db, db::SyncKey::events_skipped))) {
    return illegal_state(
        "this device began from a snapshot, so its log lacks the older events — a rebuild would erase them");
  }
  const auto file = TRY(db.one<std::string>("SELECT file FROM pragma_database_list WHERE name = 'main'"));
  if (file.empty()) return replay_in_place(db);

  // Replayed over tables of their own in a file beside the venue's, the replay's writes never pass through
  // the venue's write-ahead log, whose index every read of a page not in memory would search, growing with
  // the log: only the finished rows do, once, in order. What readers see changes in one step, at the end.
  // The file's name is new each time, so that no other rebuild's can be taken for it.
  const std::filesystem::path beside = fmt::format("{}{}{}", file, rebuild_suffix, new_id());
  const ScopeExit remove_beside([&] { remove_scratch(beside); });
  auto report = TRY(replay_beside(db, beside, std::move(observer)));
  TRY(take_read_tables_from(db, beside));
  return report;
}

}  // namespace tessaron::projection
