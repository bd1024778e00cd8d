#include "lan/master/copies.h"

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "base/encoding.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "json/json.h"
#include "lan/master/redaction.h"
#include "media/image_cache.h"
#include "projection/read_model.h"

namespace tessaron::lan {
namespace {

/// SQLite's cache of the connection that reads a snapshot, in KiB, while it reads.
constexpr int snapshot_cache_kib = 64 * 1024;

/// JSON has no form for a blob or for infinity.
void append_column(std::string& text, const db::Row::View& value) {
  if (const auto* string = std::get_if<std::string_view>(&value)) return json::append_quoted(text, *string);
  if (const auto* integer = std::get_if<i64>(&value)) {
    // Not by `fmt::format_to`: clang names the `vformat_to` that it calls otherwise than the GCC that built
    // libfmt did, so that a clang build (the sanitizers' and the fuzzers') could not link.
    char digits[24];
    text.append(digits, std::to_chars(std::begin(digits), std::end(digits), *integer).ptr);
    return;
  }
  const auto* real = std::get_if<double>(&value);
  if (real && std::isfinite(*real)) {
    text += json::format_real(*real);
  } else {
    text += "null";
  }
}

struct Column {
  std::string key;  ///< Quoted, with its colon.
  int index;
  bool withheld;
  const json::Type* redacted_inside = nullptr;  ///< What its JSON text holds, which the role gets part of.
};

/// In the order of their keys.
std::vector<Column> columns_of(const db::Row& row, std::string_view table, DeviceRole role) {
  std::vector<Column> columns;
  for (int index = 0; index < row.column_count(); ++index) {
    const auto name = row.column_name(index);
    columns.push_back({json::quote(name) + ":", index, withholds_column(role, table, name),
                       withholds_inside_column(role, table, name)});
  }
  std::ranges::sort(columns, {}, &Column::key);
  return columns;
}

/// Into `text`, which keeps its memory from one row to the next.
void write_row(std::string& text, const db::Row& row, std::span<const Column> columns, DeviceRole role) {
  text.clear();
  text += '{';
  for (const auto& column : columns) {
    text += column.key;
    const auto value = row.view(column.index);
    if (column.withheld) {
      text += "null";
    } else if (const auto* json_text = std::get_if<std::string_view>(&value);
               json_text && column.redacted_inside) {
      json::append_quoted(text, redact_column_text(role, *column.redacted_inside, *json_text));
    } else {
      append_column(text, value);
    }
    text += ',';
  }
  text.back() = '}';
}

/// A table's rows as the elements of a list, without its brackets, in the order of its key.
Result<> write_table(db::Connection& db, std::string_view table, DeviceRole role, TextSink write) {
  if (withholds_table(role, table)) return {};
  std::vector<Column> columns;
  std::string text;
  std::string_view separator;
  return db.each_row(fmt::format("SELECT * FROM {} ORDER BY 1, 2", table), {}, [&](db::Row& row) -> Result<> {
    if (columns.empty()) columns = columns_of(row, table, role);
    TRY(write(std::exchange(separator, ",")));
    write_row(text, row, columns, role);
    return write(text);
  });
}

/// A replica takes a picture as text.
std::string image_json(const media::StoredImage& image) {
  const auto encoded = [](const Bytes& picture) { return base64(as_text(picture)); };
  return json::to_text(ImageCacheRow{.url = image.url,
                                     .content_type = image.content_type,
                                     .base64 = encoded(image.bytes),
                                     .fetched_at = image.fetched_at,
                                     .thumb_base64 = image.thumb_bytes.transform(encoded),
                                     .thumb_content_type = image.thumb_content_type});
}

/// Reads each table's pages on a thread of its own as the snapshot begins the table, so that they come from
/// the disk while the rows already read are written, rather than one at a time as each is reached: its key's
/// index first, the smaller, then the table in the order its rows lie. A table's pages lie scattered among
/// the log's over the whole file, and a decade's do not stay in memory.
class PagesAhead {
 public:
  explicit PagesAhead(db::ReaderPool& readers)
      : reading_([this, &readers](std::stop_token stop) { read_when_asked(readers, stop); }) {}

  ~PagesAhead() {
    reading_.request_stop();
    asked_.notify_one();
  }

  void begin(std::string_view table) {
    const std::lock_guard lock(mutex_);
    next_ = table;
    asked_.notify_one();
  }

 private:
  void read_when_asked(db::ReaderPool& readers, std::stop_token stop) {
    while (true) {
      std::string table;
      {
        std::unique_lock lock(mutex_);
        if (!asked_.wait(lock, stop, [&] { return !next_.empty(); })) return;
        table = std::exchange(next_, {});
      }
      // Only what it brings into memory matters; the rows themselves are the snapshot's to read.
      const auto read = readers.read([&](db::Connection& db) -> Result<> {
        std::size_t rows = 0;
        const auto far_enough = [&](db::Row&) -> Result<> {
          if (++rows % 4096 == 0 && (stop.stop_requested() || has_next())) return failed("read far enough");
          return {};
        };
        // A table without rowid, or keyed by its rowid, is its key's index.
        const auto key =
            TRY(db.maybe<std::string>("SELECT name FROM pragma_index_list(?1) WHERE origin = 'pk'", table));
        if (key) {
          TRY(db.each_row(fmt::format("SELECT 1 FROM {} INDEXED BY {}", table, db::quote_identifier(*key)),
                          {}, far_enough));
        }
        return db.each_row(fmt::format("SELECT 1 FROM {} NOT INDEXED", table), {}, far_enough);
      });
      (void)read;
    }
  }

  bool has_next() {
    const std::lock_guard lock(mutex_);
    return !next_.empty();
  }

  std::mutex mutex_;
  std::condition_variable_any asked_;
  std::string next_;
  std::jthread reading_;
};

}  // namespace

Result<> check_snapshot_tables(db::Connection& db) {
  for (const auto table : projection::read_tables) TRY(db.exists(fmt::format("SELECT 1 FROM {}", table)));
  return {};
}

Result<> write_snapshot(db::Connection& db, i64 epoch, DeviceRole role, TextSink write,
                        db::ReaderPool* readers) {
  const auto seq = TRY(db.one<i64>("SELECT COALESCE(MAX(seq), 0) FROM order_events WHERE epoch = ?1", epoch));
  TRY(write(fmt::format(R"({{"epoch":{},"seq":{},"tables":{{)", epoch, seq)));

  auto tables = projection::read_tables;
  std::ranges::sort(tables);
  // Each table is read through its key's index, and each row then looked up in the table: SQLite's own
  // cache of 2 MB would lose the pages above the leaves of both to the leaves read between, and read them
  // again for nearly every row.
  const auto cache_pages = TRY(db.one<i64>("PRAGMA cache_size"));
  TRY(db.run_script(fmt::format("PRAGMA cache_size = -{}", snapshot_cache_kib)));
  const ScopeExit restore_cache(
      [&] { (void)db.run_script(fmt::format("PRAGMA cache_size = {}", cache_pages)); });
  std::optional<PagesAhead> ahead;
  if (readers) ahead.emplace(*readers);
  for (const auto table : tables) {
    if (ahead && !withholds_table(role, table)) ahead->begin(table);
    TRY(write(json::quote(table) + ":["));
    TRY(write_table(db, table, role, write));
    TRY(write(table == tables.back() ? "]" : "],"));
  }
  return write("}}");
}

Result<ReferenceData> reference_data_for_role(db::Connection& db, DeviceRole role) {
  ReferenceData data;
  data.catalog_cache = TRY(db.select<MenuCacheRow>("FROM catalog_cache ORDER BY brand"));
  for (auto& setting : TRY(db.select<VenueSetting>("FROM venue_config ORDER BY key")))
    data.venue_config.emplace_back(std::move(setting.key), std::move(setting.value));
  data.staff = TRY(db.select<StaffRow>("FROM staff ORDER BY id"));
  data.devices = TRY(db.select<DeviceRegistryRow>("FROM device_registry ORDER BY id"));
  redact_reference_data(role, data);
  return data;
}

Result<> write_reference_data(db::Connection& db, const ReferenceData& data, TextSink write) {
  TRY(write(fmt::format(R"({{"catalogCache":{},"venueConfig":{},"staff":{},"devices":{},"images":[)",
                        json::to_text(data.catalog_cache), json::to_text(data.venue_config),
                        json::to_text(data.staff), json::to_text(data.devices))));
  std::string_view separator;
  TRY(db.select_each<media::StoredImage>("FROM image_cache ORDER BY url", {},
                                         [&](const media::StoredImage& image) -> Result<> {
                                           TRY(write(std::exchange(separator, ",")));
                                           return write(image_json(image));
                                         }));
  return write("]}");
}

}  // namespace tessaron::lan
