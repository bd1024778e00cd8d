#include "projection/read_model.h"

#include <filesystem>
#include <mutex>
#include <ranges>
#include <set>
#include <thread>
#include <unordered_map>

#include "base/ids.h"
#include "base/log.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "db/fill.h"
#include "db/sync_state.h"
#include "projection/event_log.h"
#include "projection/item_tally.h"
#include "projection/order_tally.h"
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

/// Events replayed between two foldings of the orders that wait to be added to the tallies: few enough that
/// their rows are still in the cache.
constexpr i64 events_a_folding = 4096;

Result<> replay(db::Connection& db, const Event& event, RebuildReport& report) {
  const auto applied = project_event(db, event);
  if (applied) {
    if (++report.applied % events_a_folding == 0) TRY(fold_all_orders(db));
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
    TRY(fold_all_orders(db));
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
    TRY(fold_all_orders(scratch));
    return report;
  });
}

/// A stretch of a read table to compare with its rebuilt rows: the rows from one rowid to another, or the
/// whole table where it has no rowids.
struct Stretch {
  std::string_view table;
  std::optional<std::pair<i64, i64>> rowids;
};

/// Rows of a table with rowids to a stretch: enough that a stretch costs more than the statements around it.
constexpr i64 rowids_a_stretch = 100'000;

/// How many stretches are compared at once, each on a reader of its own. A decade's read tables lie spread
/// over gigabytes of the venue's file, one page here and one there, and a disk serves several reads at once
/// about as fast as one.
constexpr int comparers = 4;

Result<bool> has_rowids(db::Connection& db, std::string_view table) {
  return !TRY(
      db.exists("SELECT 1 FROM pragma_table_list WHERE schema = 'main' AND name = ?1 AND wr = 1", table));
}

/// Every read table in stretches, which together cover every rowid that either side holds.
Result<std::vector<Stretch>> stretches_of_read_tables(db::Connection& db) {
  std::vector<Stretch> stretches;
  for (const auto table : read_tables) {
    if (!TRY(has_rowids(db, table))) {
      stretches.push_back({.table = table});
      continue;
    }
    const auto name = db::quote_identifier(table);
    const auto end = [&](std::string_view which) -> Result<std::optional<i64>> {
      const auto ours =
          TRY(db.one<std::optional<i64>>(fmt::format("SELECT {}(rowid) FROM main.{}", which, name)));
      const auto rebuilt =
          TRY(db.one<std::optional<i64>>(fmt::format("SELECT {}(rowid) FROM rebuilt.{}", which, name)));
      if (!ours || !rebuilt) return ours ? ours : rebuilt;
      return which == "min" ? std::min(*ours, *rebuilt) : std::max(*ours, *rebuilt);
    };
    const auto first = TRY(end("min"));
    const auto last = TRY(end("max"));
    if (!first || !last) continue;  // Empty on both sides.
    for (i64 from = *first; from <= *last; from += rowids_a_stretch) {
      stretches.push_back(
          {.table = table, .rowids = std::pair(from, std::min(*last, from + rowids_a_stretch - 1))});
      if (from > *last - rowids_a_stretch) break;
    }
  }
  return stretches;
}

/// What makes a rebuilt row `r` the venue's row `m`: the same rowid (or key, in a table without rowids), and
/// each value byte for byte.
Result<std::string> sameness(db::Connection& db, std::string_view table, bool rowids) {
  std::vector<std::string> alike;
  if (rowids) alike.emplace_back("r.rowid = m.rowid");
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
    if (!rowids && key > 0) alike.push_back(fmt::format("r.{0} = m.{0}", quoted));
    alike.push_back(fmt::format("r.{0} IS m.{0} COLLATE BINARY", quoted));
    if (untyped) alike.push_back(fmt::format("typeof(r.{0}) = typeof(m.{0})", quoted));
  }
  return join(alike, " AND ");
}

/// Whether the venue's rows of a stretch are the rebuilt rows: each row of either side has its like on the
/// other, under the same rowid or key.
Result<bool> holds_the_rebuilt_rows(db::Connection& db, const Stretch& stretch) {
  const auto name = db::quote_identifier(stretch.table);
  const auto alike = TRY(sameness(db, stretch.table, stretch.rowids.has_value()));
  if (!stretch.rowids) {
    if (TRY(db.one<i64>(fmt::format("SELECT count(*) FROM main.{}", name))) !=
        TRY(db.one<i64>(fmt::format("SELECT count(*) FROM rebuilt.{}", name)))) {
      return false;
    }
    return !TRY(db.exists(
        fmt::format("SELECT 1 FROM main.{0} AS m WHERE NOT EXISTS (SELECT 1 FROM rebuilt.{0} AS r WHERE {1})",
                    name, alike)));
  }
  const auto [first, last] = *stretch.rowids;
  if (TRY(db.exists(
          fmt::format("SELECT 1 FROM rebuilt.{0} AS r WHERE r.rowid BETWEEN ?1 AND ?2 AND NOT EXISTS "
                      "(SELECT 1 FROM main.{0} AS m WHERE m.rowid = r.rowid)",
                      name),
          first, last))) {
    return false;
  }
  return !TRY(
      db.exists(fmt::format("SELECT 1 FROM main.{0} AS m WHERE m.rowid BETWEEN ?1 AND ?2 AND NOT EXISTS "
                            "(SELECT 1 FROM rebuilt.{0} AS r WHERE {1})",
                            name, alike),
                first, last));
}

/// The read tables whose rows differ from the rebuilt ones. The caller holds the venue's write lock, so that
/// the readers that compare them see what its own transaction does.
Result<std::set<std::string_view>> differing_read_tables(db::Connection& db, const std::string& venue,
                                                         const std::filesystem::path& beside) {
  const auto stretches = TRY(stretches_of_read_tables(db));
  std::mutex mutex;
  std::set<std::string_view> differing;
  std::optional<Error> failure;
  std::size_t next = 0;
  const auto compare = [&]() -> Result<> {
    auto reader = TRY(db::Connection::open(venue, db::Access::ReadOnly));
    TRY(reader.run("ATTACH DATABASE ?1 AS rebuilt", beside.string()));
    for (;;) {
      const Stretch* stretch = nullptr;
      {
        const std::lock_guard lock(mutex);
        while (!failure && next < stretches.size() && !stretch) {
          const auto& candidate = stretches[next++];
          if (!differing.contains(candidate.table)) stretch = &candidate;
        }
      }
      if (!stretch) return {};
      if (!TRY(holds_the_rebuilt_rows(reader, *stretch))) {
        const std::lock_guard lock(mutex);
        differing.insert(stretch->table);
      }
    }
  };
  {
    std::vector<std::jthread> workers;
    for (int n = 0; n < comparers; ++n) {
      workers.emplace_back([&] {
        if (auto compared = compare(); !compared) {
          const std::lock_guard lock(mutex);
          if (!failure) failure = std::move(compared.error());
        }
      });
    }
  }
  if (failure) return Failure(*failure);
  return differing;
}

/// Puts the rebuilt rows in place of the read tables' in one transaction. Both files' tables were made by the
/// same statements, so SQLite copies each table and each of its indexes as they lie, in order, without a
/// search for where each row goes; the rows keep their rowids. A rebuild mostly makes again what the
/// projectors made the first time, and a table that holds the rebuilt rows already is left as it lies rather
/// than written once more through the venue's log, whose index grows with each page written while each page
/// that SQLite takes back from the free list of the same transaction is looked up in it.
Result<> take_read_tables_from(db::Connection& db, const std::string& venue,
                               const std::filesystem::path& beside) {
  TRY(db.run("ATTACH DATABASE ?1 AS rebuilt", beside.string()));
  const ScopeExit detach([&] {
    if (const auto detached = db.run_script("DETACH DATABASE rebuilt"); !detached)
      log::warn("rebuild: {}", detached.error().message);
  });
  return db.transaction([&]() -> Result<> {
    TRY(db.run_script("PRAGMA defer_foreign_keys = ON"));
    const auto differing = TRY(differing_read_tables(db, venue, beside));
    for (const auto table : read_tables) {
      if (differing.contains(table))
        TRY(db.run_script(fmt::format("DELETE FROM main.{}", db::quote_identifier(table))));
    }
    for (const auto table : std::views::reverse(read_tables)) {
      if (!differing.contains(table)) continue;
      TRY(db.run_script(
          fmt::format("INSERT INTO main.{0} SELECT * FROM rebuilt.{0}", db::quote_identifier(table))));
    }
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
  // The tallies hold nothing of an order whose figures an event may change: one that they hold is taken out
  // of them before it, and after it each that is no longer open waits to be added beside the sales. Only an
  // order that is no longer open adds to them, so the events of an open order, most of a sale's, ask that
  // alone.
  const auto orders = orders_named_by(event);
  for (const auto& order_id : orders)
    if (TRY(order_is_folded(db, order_id))) TRY(unfold_order(db, order_id));
  TRY(projector->apply(db, event));
  for (const auto& order_id : orders) TRY(queue_order(db, order_id));
  return {};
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
  TRY(take_read_tables_from(db, file, beside));
  return report;
}

}  // namespace tessaron::projection
