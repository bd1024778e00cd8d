/*
 * Stores encoded pictures in the database table `image_cache`, keyed by URL, with a full rendition
 * and an optional thumbnail per row. The functions share no state beyond the connection they are
 * given, and they pass a database error to their caller, except `retry_missing_thumbnails`, which
 * logs it. A row without a thumbnail can still be shown as a tile, because the thumbnail query
 * falls back to the full columns. `backfill_image_thumbnails` later decodes such rows and fills
 * the gap where it can.
 */
#include "media/image_cache.h"

#include <unordered_set>

#include "base/encoding.h"
#include "base/log.h"
#include "json/json.h"

namespace tessaron::media {
namespace {

// `sql` has to select the media type first and the bytes second, and take the URL as `?1`. No row
// is an empty optional, not an error.
Result<std::optional<Picture>> read_picture(db::Connection& db, std::string_view sql, std::string_view url) {
  const auto row = TRY(db.maybe<std::pair<std::string, Bytes>>(sql, url));
  if (!row) return std::nullopt;
  return Picture{row->first, std::string(as_text(row->second))};
}

/// `?1` to `?5`: the URL, then the type and bytes of the full rendition and of the thumbnail.
db::Values rendition_parameters(std::string_view url, const ImageRenditions& renditions) {
  // The order has to match the placeholders of the UPDATE in `backfill_image_thumbnails`. Without
  // a thumbnail, `?4` and `?5` are both null, so its type and bytes are missing together.
  const auto& [full, thumb] = renditions;
  return {url, full.content_type, to_bytes(full.bytes), thumb ? db::Value(thumb->content_type) : nullptr,
          thumb ? db::Value(to_bytes(thumb->bytes)) : nullptr};
}

// The views point into `urls`, which has to outlive the result. Empty strings are dropped: "b",
// "", "a", "b" gives "b", "a".
std::vector<std::string_view> distinct_urls(const std::vector<std::string>& urls) {
  std::vector<std::string_view> distinct;
  std::unordered_set<std::string_view> seen;
  for (const auto& url : urls) {
    if (!url.empty() && seen.insert(url).second) distinct.push_back(url);
  }
  return distinct;
}

}  // namespace

Result<> store_cached_image(db::Connection& db, std::string_view url, const ImageRenditions& renditions,
                            Instant fetched_at) {
  const auto& [full, thumb] = renditions;
  return db.upsert(
      image_cache,
      {.url = std::string(url),
       .content_type = full.content_type,
       .bytes = to_bytes(full.bytes),
       .fetched_at = timestamp(fetched_at),
       .thumb_bytes = thumb.transform([](const Picture& small) { return to_bytes(small.bytes); }),
       .thumb_content_type = thumb.transform([](const Picture& small) { return small.content_type; })});
}

Result<std::optional<Picture>> cached_image_thumb(db::Connection& db, std::string_view url) {
  // The two columns fall back separately, so a row with only one of the thumbnail columns set
  // would pair a type with the wrong bytes.
  return read_picture(db, R"sql(
      SELECT COALESCE(thumb_content_type, content_type), COALESCE(thumb_bytes, bytes)
      FROM image_cache WHERE url = ?1)sql",
                      url);
}

Result<std::optional<Picture>> cached_image_full(db::Connection& db, std::string_view url) {
  return read_picture(db, "SELECT content_type, bytes FROM image_cache WHERE url = ?1", url);
}

Result<std::vector<std::pair<std::string, Picture>>> cached_thumbnails_many(
    db::Connection& db, const std::vector<std::string>& urls) {
  std::vector<std::pair<std::string, Picture>> thumbnails;
  for (const auto url : distinct_urls(urls)) {
    if (auto picture = TRY(cached_image_thumb(db, url))) thumbnails.emplace_back(url, *std::move(picture));
  }
  return thumbnails;
}

Result<std::vector<std::string>> missing_image_urls(db::Connection& db,
                                                    const std::vector<std::string>& urls) {
  std::vector<std::string> missing;
  for (const auto url : distinct_urls(urls)) {
    // Selecting a constant finds out whether the row exists without loading its picture.
    if (!TRY(db.exists("SELECT 1 FROM image_cache WHERE url = ?1", url))) missing.emplace_back(url);
  }
  return missing;
}

Result<std::vector<ImageCacheEntry>> list_cached_images(db::Connection& db) {
  // The URL settles the order of rows that share a `fetched_at`.
  return db.select<ImageCacheEntry>("FROM image_cache ORDER BY fetched_at DESC, url");
}

Result<i64> image_cache_total_bytes(db::Connection& db) {
  // The length of a null thumbnail is null and would drop that row's full bytes from the sum: 1000
  // + 200 and 500 without a thumbnail make 1700, not 1200. The outer COALESCE turns the null sum
  // of an empty table into 0.
  return db.one<i64>(
      "SELECT COALESCE(SUM(LENGTH(bytes) + COALESCE(LENGTH(thumb_bytes), 0)), 0) FROM image_cache");
}

Result<bool> delete_cached_image(db::Connection& db, std::string_view url) {
  return TRY(db.run_counting("DELETE FROM image_cache WHERE url = ?1", url)) > 0;
}

Result<i64> prune_image_cache(db::Connection& db, const std::vector<std::string>& keep) {
  // The list travels as one JSON parameter, however long it is. An empty `keep` deletes every row.
  return db.run_counting("DELETE FROM image_cache WHERE url NOT IN (SELECT value FROM json_each(?1))",
                         json::to_text(keep));
}

Result<i64> backfill_image_thumbnails(db::Connection& db) {
  i64 made = 0;
  // One picture at a time, so that a large cache never has to fit in memory.
  for (const auto& url : TRY(db.all<std::string>("SELECT url FROM image_cache WHERE thumb_bytes IS NULL"))) {
    auto picture = TRY(cached_image_full(db, url));
    // The row may have gone since the URLs were listed.
    if (!picture) continue;
    const ImageRenditions renditions = make_thumbnail(*std::move(picture));
    // Pictures that are small enough already or do not decode keep their null thumbnail, so each
    // later run tries them again.
    if (!renditions.thumb) continue;
    // The full rendition is written too, because `make_thumbnail` may have scaled it down.
    // `fetched_at` stays, and with it the row's place in the list.
    made += TRY(db.run_counting(R"sql(
        UPDATE image_cache SET content_type = ?2, bytes = ?3, thumb_content_type = ?4, thumb_bytes = ?5
        WHERE url = ?1)sql",
                                rendition_parameters(url, renditions)));
  }
  if (made > 0) log::info("images: generated {} thumbnail(s) for previously cached photos", made);
  return made;
}

void retry_missing_thumbnails(db::Connection& db) {
  // `!made` asks whether the backfill failed; a count of 0 is a success.
  if (const auto made = backfill_image_thumbnails(db); !made) {
    log::warn("db: image thumbnail backfill failed, tiles fall back to full size: {}", made.error().message);
  }
}

}  // namespace tessaron::media
