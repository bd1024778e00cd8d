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

/// Inserts the rows of one table, which name their own columns.
class TableFiller {
 public:
  TableFiller(db::Connection& db, std::string_view table) : db_(db), table_(table) {}

  Result<> insert(const json::Value& row) {
    const auto* members = row.object();
    if (!members) return failed("{}: row is not an object", table_);
    if (members->empty()) return {};
    if (!std::ranges::equal(std::views::keys(*members), columns_)) TRY(prepare_for(*members));

    values_.clear();
    for (const auto& value : std::views::values(*members)) values_.push_back(sql_value(value));
    return db_.run(statement_, values_);
  }

 private:
  /// The names come from the peer, so only those that the table has may reach SQL.
  Result<> prepare_for(const json::Object& row) {
    const auto known = TRY(db_.all<std::string>("SELECT name FROM pragma_table_info(?1)", table_));
    std::vector<std::string> quoted;
    std::vector<std::string> parameters;
    columns_.clear();
    for (const auto& column : std::views::keys(row)) {
      if (std::ranges::count(known, column) == 0) {
        return storage_error("table {} has no column named {}", table_, json::quote(column));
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
  std::vector<std::string> columns_;
  std::string statement_;
  db::Values values_;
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

Result<> copy_read_tables(db::Connection& db, SpooledDocument& snapshot, FunctionRef<void()> pace) {
  TRY(projection::clear_read_tables(db));
  // A row may name a later one of its own table. The references are still checked, at the commit.
  TRY(db.run_script("PRAGMA defer_foreign_keys = ON"));
  for (const auto table : std::views::reverse(projection::read_tables)) {
    TableFiller filler(db, table);
    TRY(snapshot.each_element(fmt::format("tables/{}", table), [&](const json::Value& row) {
      pace();
      return filler.insert(row);
    }));
  }
  return {};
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
