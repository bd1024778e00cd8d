#include "lan/master/copies.h"

#include <cmath>

#include "base/encoding.h"
#include "base/text.h"
#include "json/json.h"
#include "lan/master/redaction.h"
#include "projection/read_model.h"

namespace tessaron::lan {
namespace {

/// JSON has no form for a blob or for infinity.
std::string column_json(const db::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value.data)) {
    return json::quote(with_invalid_utf8_replaced(*text));
  }
  if (const auto* integer = std::get_if<i64>(&value.data)) return std::to_string(*integer);
  const auto* real = std::get_if<double>(&value.data);
  return real && std::isfinite(*real) ? json::format_real(*real) : "null";
}

struct Column {
  std::string key;  ///< Quoted, with its colon.
  int index;
  bool withheld;
};

/// In the order of their keys.
std::vector<Column> columns_of(const db::Row& row, std::string_view table, DeviceRole role) {
  std::vector<Column> columns;
  for (int index = 0; index < row.column_count(); ++index) {
    const auto name = row.column_name(index);
    columns.push_back({json::quote(name) + ":", index, withholds_column(role, table, name)});
  }
  std::ranges::sort(columns, {}, &Column::key);
  return columns;
}

std::string row_json(const db::Row& row, std::span<const Column> columns) {
  std::string text = "{";
  for (const auto& column : columns) {
    text += column.key;
    text += column.withheld ? "null" : column_json(row.value(column.index));
    text += ',';
  }
  text.back() = '}';
  return text;
}

/// The rows of a query as the elements of a list, without its brackets.
Result<> write_rows(db::Connection& db, std::string_view sql,
                    FunctionRef<Result<std::string>(db::Row&)> json_of, TextSink write) {
  std::string_view separator;
  return db.each_row(sql, {}, [&](db::Row& row) -> Result<> {
    TRY(write(std::exchange(separator, ",")));
    return write(TRY(json_of(row)));
  });
}

Result<> write_table(db::Connection& db, std::string_view table, DeviceRole role, TextSink write) {
  if (withholds_table(role, table)) return {};
  std::vector<Column> columns;
  const auto json_of = [&](db::Row& row) -> Result<std::string> {
    if (columns.empty()) columns = columns_of(row, table, role);
    return row_json(row, columns);
  };
  return write_rows(db, fmt::format("SELECT * FROM {} ORDER BY 1, 2", table), json_of, write);
}

Result<std::string> image_json(db::Row& row) {
  using Text = std::string;
  const auto [url, content_type, bytes, fetched_at, thumbnail, thumbnail_type] =
      TRY(row.as<std::tuple<Text, Text, Bytes, Text, std::optional<Bytes>, std::optional<Text>>>());
  const auto encoded = [](const Bytes& picture) { return base64(as_text(picture)); };
  return json::to_text(ImageCacheRow{.url = url,
                                     .content_type = content_type,
                                     .base64 = encoded(bytes),
                                     .fetched_at = fetched_at,
                                     .thumb_base64 = thumbnail.transform(encoded),
                                     .thumb_content_type = thumbnail_type});
}

}  // namespace

Result<> check_snapshot_tables(db::Connection& db) {
  for (const auto table : projection::read_tables) TRY(db.exists(fmt::format("SELECT 1 FROM {}", table)));
  return {};
}

Result<> write_snapshot(db::Connection& db, i64 epoch, DeviceRole role, TextSink write) {
  const auto seq = TRY(db.one<i64>("SELECT COALESCE(MAX(seq), 0) FROM order_events WHERE epoch = ?1", epoch));
  TRY(write(fmt::format(R"({{"epoch":{},"seq":{},"tables":{{)", epoch, seq)));

  auto tables = projection::read_tables;
  std::ranges::sort(tables);
  for (const auto table : tables) {
    TRY(write(json::quote(table) + ":["));
    TRY(write_table(db, table, role, write));
    TRY(write(table == tables.back() ? "]" : "],"));
  }
  return write("}}");
}

Result<ReferenceData> reference_data_for_role(db::Connection& db, DeviceRole role) {
  ReferenceData data;
  data.catalog_cache =
      TRY(db.all<MenuCacheRow>("SELECT brand, etag, payload, fetched_at FROM catalog_cache ORDER BY brand"));
  data.venue_config = TRY(db.all<VenueConfigRow>("SELECT key, value FROM venue_config ORDER BY key"));
  data.staff = TRY(
      db.all<StaffRow>("SELECT id, name, role, pin_hash, active, source, avatar_url FROM staff ORDER BY id"));
  data.devices = TRY(db.all<DeviceRegistryRow>(R"sql(
    SELECT id, name, role, lan_token_hash, active, last_seen_at, app_version, platform
      FROM device_registry ORDER BY id)sql"));
  redact_reference_data(role, data);
  return data;
}

Result<> write_reference_data(db::Connection& db, const ReferenceData& data, TextSink write) {
  TRY(write(fmt::format(R"({{"catalogCache":{},"venueConfig":{},"staff":{},"devices":{},"images":[)",
                        json::to_text(data.catalog_cache), json::to_text(data.venue_config),
                        json::to_text(data.staff), json::to_text(data.devices))));
  constexpr std::string_view images = R"sql(
    SELECT url, content_type, bytes, fetched_at, thumb_bytes, thumb_content_type
      FROM image_cache ORDER BY url)sql";
  TRY(write_rows(
      db, images, [](db::Row& row) { return image_json(row); }, write));
  return write("]}");
}

}  // namespace tessaron::lan
