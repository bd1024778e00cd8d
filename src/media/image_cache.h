#pragma once

#include "base/clock.h"
#include "db/connection.h"
#include "db/table.h"
#include "media/renditions.h"
#include "model/image.h"

/// The pictures that screens show, kept in the database by URL so that they replicate with the menu.
///
/// A URL never changes its picture (a new photograph arrives under a new one), so nothing here expires.
namespace tessaron::media {

/// A picture as the image cache holds it.
struct StoredImage {
  RECORD(StoredImage);
  FIELD(std::string, url);
  FIELD(std::string, content_type);
  FIELD(Bytes, bytes);
  FIELD(std::string, fetched_at);
  FIELD(std::optional<Bytes>, thumb_bytes, "None: readers fall back to the full rendition.");
  FIELD(std::optional<std::string>, thumb_content_type);
};

inline constexpr db::Table<StoredImage> image_cache{"image_cache"};

/// Replaces whatever the URL held.
Result<> store_cached_image(db::Connection& db, std::string_view url, const ImageRenditions& renditions,
                            Instant fetched_at);

/// The grid rendition, or the full one where there is no thumbnail.
Result<std::optional<Picture>> cached_image_thumb(db::Connection& db, std::string_view url);

Result<std::optional<Picture>> cached_image_full(db::Connection& db, std::string_view url);

/// The grid renditions of those URLs that are held, each once, in the order asked for.
Result<std::vector<std::pair<std::string, Picture>>> cached_thumbnails_many(
    db::Connection& db, const std::vector<std::string>& urls);

/// Those URLs that are not held, each once, in the order asked for.
Result<std::vector<std::string>> missing_image_urls(db::Connection& db, const std::vector<std::string>& urls);

/// Newest first, without any pixels.
Result<std::vector<ImageCacheEntry>> list_cached_images(db::Connection& db);

Result<i64> image_cache_total_bytes(db::Connection& db);

/// Whether the URL was held.
Result<bool> delete_cached_image(db::Connection& db, std::string_view url);

/// Drops every picture but these, and answers how many went.
Result<i64> prune_image_cache(db::Connection& db, const std::vector<std::string>& keep);

/// Makes the thumbnails of rows that arrived without one, and answers how many it made.
Result<i64> backfill_image_thumbnails(db::Connection& db);

/// The backfill for a database that has just been opened, which no failure of it should keep from trading.
void retry_missing_thumbnails(db::Connection& db);

}  // namespace tessaron::media
