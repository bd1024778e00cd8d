#include "lan/replica/bulk_copy.h"

#include <algorithm>
#include <ranges>

#include "base/encoding.h"
#include "base/text.h"
#include "config/catalog_index.h"
#include "media/image_cache.h"
#include "model/reference_data.h"
#include "projection/read_model.h"

namespace tessaron::lan {
namespace {

/// A snapshot as `SpooledDocument::outline` has it, with its rows left out: the place in the master's log
/// that its tables reflect.
struct SnapshotOutline {
  RECORD(SnapshotOutline);
  FIELD(i64, epoch);
  FIELD(i64, seq);
  FIELD(json::Map<json::Value>, tables);
};

db::Value sql_value(const json::Value& value) {
  if (value.is_null()) return nullptr;
  if (const auto boolean = value.boolean()) return *boolean;
  if (const auto integer = value.integer()) return *integer;
  if (const auto real = value.number()) return *real;
  return value.string() ? *value.string() : value.dump();
}

/// Inserts the rows of one table, which name their own columns. Each row is read from the text straight into
/// the statement's values, which keep their memory from one row to the next.
class TableFiller {
 public:
  TableFiller(db::Connection& db, std::string_view table) : db_(db), table_(table) {}

  json::Read<> take(json::TextSource& source) {
    count_ = 0;
    is_object_ = TRY(source.peek()) == json::Ahead::Object;
    if (!is_object_) return source.skip_value();
    TRY(source.each_member([&](const std::string& key) -> json::Read<> {
      if (count_ == values_.size()) {
        names_.emplace_back();
        values_.emplace_back();
      }
      names_[count_] = key;
      TRY(take_value(source, values_[count_]));
      ++count_;
      return {};
    }));
    names_.resize(count_);
    values_.resize(count_);
    return {};
  }

  Result<> insert() {
    if (!is_object_) return failed("{}: row is not an object", table_);
    if (count_ == 0) return {};
    if (names_ != columns_) TRY(prepare());
    return db_.run(statement_, values_);
  }

 private:
  static json::Read<> take_value(json::TextSource& source, db::Value& value) {
    switch (TRY(source.peek())) {
      case json::Ahead::String: {
        if (!std::holds_alternative<std::string>(value.data)) value.data = std::string();
        return source.take_string(std::get<std::string>(value.data));
      }
      case json::Ahead::Scalar:
      case json::Ahead::Null: value = sql_value(TRY(source.take_value())); return {};
      default: value = TRY(source.take_value()).dump(); return {};
    }
  }

  /// The names come from the peer, so only those that the table has may reach SQL, each once.
  Result<> prepare() {
    const auto known = TRY(db_.all<std::string>("SELECT name FROM pragma_table_info(?1)", table_));
    std::vector<std::string> quoted;
    std::vector<std::string> parameters;
    columns_.clear();
    for (const auto& column : names_) {
      if (std::ranges::count(known, column) == 0) {
        return storage_error("table {} has no column named {}", table_, json::quote(column));
      }
      if (std::ranges::count(columns_, column) != 0) {
        return failed("{}: a row names the column {} twice", table_, json::quote(column));
      }
      columns_.push_back(column);
      quoted.push_back(db::quote_identifier(column));
      parameters.push_back(fmt::format("?{}", columns_.size()));
    }
    statement_ =
        fmt::format("INSERT INTO {} ({}) VALUES ({})", table_, join(quoted, ", "), join(parameters, ", "));
    return {};
  }

  db::Connection& db_;
  std::string_view table_;
  bool is_object_ = false;
  std::size_t count_ = 0;
  std::vector<std::string> names_;
  db::Values values_;
  std::vector<std::string> columns_;
  std::string statement_;
};

Result<> insert(db::Connection& db, const MenuCacheRow& menu) {
  return db.insert(reference_table::catalog_cache, menu);
}

Result<> insert(db::Connection& db, const VenueConfigRow& setting) {
  return db.insert(reference_table::venue_config, {.key = setting.first, .value = setting.second});
}

Result<> insert(db::Connection& db, const StaffRow& member) {
  return db.insert(reference_table::staff, member);
}

Result<> insert(db::Connection& db, const DeviceRegistryRow& device) {
  return db.insert(reference_table::device_registry, device);
}

std::optional<Bytes> decoded(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto bytes = from_base64(*text);
  return bytes ? std::optional(to_bytes(*bytes)) : std::nullopt;
}

Result<> insert(db::Connection& db, const ImageCacheRow& image) {
  const auto bytes = decoded(image.base64);
  if (!bytes) {
    log::warn("replica: skipping image with undecodable bytes: {}", image.url);
    return {};
  }
  return db.insert(media::image_cache, {.url = image.url,
                                        .content_type = image.content_type,
                                        .bytes = *bytes,
                                        .fetched_at = image.fetched_at,
                                        .thumb_bytes = decoded(image.thumb_base64),
                                        .thumb_content_type = image.thumb_content_type});
}

template <class Row>
Result<> replace_table(db::Connection& db, std::string_view table, SpooledDocument& reference,
                       std::string_view list) {
  TRY(db.run(fmt::format("DELETE FROM {}", table)));
  return reference.each_element(
      list, [&](const json::Value& row) -> Result<> { return insert(db, TRY(json::from_value<Row>(row))); });
}

}  // namespace

Result<engine::LogPosition> snapshot_position(const SpooledDocument& snapshot) {
  const auto outline = json::from_value<SnapshotOutline>(snapshot.outline());
  if (!outline) return failed("the answer is not a snapshot");
  return engine::LogPosition{outline->epoch, outline->seq};
}

Result<> begin_loading_read_tables(db::Connection& db) {
  // A row may name a later one of its own table, or of another. The references are still checked, at the
  // commit.
  return db.run_script("PRAGMA defer_foreign_keys = ON");
}

std::optional<std::string_view> read_table_of_list(std::string_view path) {
  const auto table = std::ranges::find_if(
      projection::read_tables, [&](std::string_view name) { return path == fmt::format("tables/{}", name); });
  if (table == projection::read_tables.end()) return std::nullopt;
  return *table;
}

Result<> copy_read_table(db::Connection& db, SpooledDocument& snapshot, std::string_view table,
                         FunctionRef<void()> pace) {
  // Only now that its rows follow: emptied long before, even an empty table's pages could leave the cache
  // before its rows change them again.
  TRY(db.run(fmt::format("DELETE FROM {}", table)));
  TableFiller filler(db, table);
  TRY(snapshot.each_element(
      fmt::format("tables/{}", table), [&](json::TextSource& source) { return filler.take(source); },
      [&] {
        pace();
        return filler.insert();
      }));
  return {};
}

Result<std::vector<std::string>> drop_read_table_indexes(db::Connection& db) {
  // An index made over all the rows at once sorts them; one kept up row by row takes each anywhere in it.
  // Only the keys' own indexes stay, as the tables hold them.
  constexpr std::string_view indexes_of =
      "FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL ORDER BY name";
  std::vector<std::string> definitions;
  for (const auto table : projection::read_tables) {
    std::ranges::move(TRY(db.all<std::string>(fmt::format("SELECT sql {}", indexes_of), table)),
                      std::back_inserter(definitions));
    for (const auto& name : TRY(db.all<std::string>(fmt::format("SELECT name {}", indexes_of), table)))
      TRY(db.run(fmt::format("DROP INDEX {}", db::quote_identifier(name))));
  }
  return definitions;
}

Result<> require_reference_data(const SpooledDocument& reference) {
  TRY(json::from_value<ReferenceData>(reference.outline()));
  return {};
}

Result<> copy_reference_tables(db::Connection& db, SpooledDocument& reference) {
  TRY(replace_table<MenuCacheRow>(db, reference_table::catalog_cache.name, reference, "catalogCache"));
  TRY(replace_table<VenueConfigRow>(db, "venue_config", reference, "venueConfig"));
  TRY(replace_table<StaffRow>(db, reference_table::staff.name, reference, "staff"));
  TRY(replace_table<ImageCacheRow>(db, "image_cache", reference, "images"));
  TRY(replace_table<DeviceRegistryRow>(db, reference_table::device_registry.name, reference, "devices"));
  return config::rebuild_catalog_index(db);
}

}  // namespace tessaron::lan
