/*
 * Serves the image cache to the front end and writes picture files for the printer. Reads go
 * through `call.read`, while anything that changes the cache runs on the master through
 * `write_unlogged`, so it leaves no event in the log. Small renditions serve grids and the full
 * one serves single views and printing. The export commands claim a private temporary folder first
 * and answer the path of the file they wrote.
 */
#include "app/command.h"
#include "base/encoding.h"
#include "engine/core/engine.h"
#include "media/image_cache.h"
#include "media/print_files.h"
#include "platform/folders.h"

namespace tessaron::app {
namespace {

using Urls = std::vector<std::string>;

Result<std::optional<media::Picture>> full_picture(Call& call, std::string_view url) {
  return call.read([&](db::Connection& db) { return media::cached_image_full(db, url); });
}

/// Claimed afresh before each file is written into it, since others may write to the temporary directory.
Result<fs::path> print_file_folder() {
  const auto folder = platform::user_temporary_directory();
  const auto claimed = platform::claim_private_folder(folder);
  if (!claimed) return failed("could not write into {}: {}", folder.string(), claimed.error().message);
  return folder;
}

/// The cache lives outside the log: a write needs the master's writer, but appends no event.
template <class Write>
auto write_cache(Call& call, Write write) {
  return call.on_master([&](engine::Engine& engine) { return engine.write_unlogged(write); });
}

Result<Urls> images_missing(Call& call, const Urls& urls) {
  return call.read([&](db::Connection& db) { return media::missing_image_urls(db, urls); });
}
COMMAND(images_missing, "urls", "Those of the URLs that the image cache does not hold yet.");

Result<> images_put(Call& call, const std::string& url, std::string content_type, const std::string& base64) {
  // Decoded before `on_master`, so malformed input is refused without involving the engine.
  auto bytes = from_base64(base64);
  if (!bytes) return failed("image bytes are not valid base64");
  return call.on_master([&](engine::Engine& engine) {
    // The thumbnail is made before `write_unlogged` is entered, so that the slow image work does
    // not hold up other writes. This is why the command does not use `write_cache`.
    const auto renditions = media::make_thumbnail({std::move(content_type), *std::move(bytes)});
    return engine.write_unlogged([&](db::Connection& db) {
      return media::store_cached_image(db, url, renditions, engine.clock().now());
    });
  });
}
SLOW_COMMAND(images_put, "url,contentType,base64",
             "Stores one fetched image with its thumbnail. Master-only.");

Result<std::optional<std::string>> images_get(Call& call, const std::string& url) {
  const auto picture = TRY(call.read([&](db::Connection& db) { return media::cached_image_thumb(db, url); }));
  // `transform` leaves an empty optional empty, so an image that is not held comes out as null and
  // not as an error.
  return picture.transform(media::data_url);
}
SLOW_COMMAND(images_get, "url", "The grid rendition of an image as a data URL, or null.");

// URLs that are not held are simply missing from the answer. Asking for three may give two pairs,
// so match them by URL and not by position.
Result<std::vector<std::pair<std::string, std::string>>> images_get_many(Call& call, const Urls& urls) {
  const auto pictures =
      TRY(call.read([&](db::Connection& db) { return media::cached_thumbnails_many(db, urls); }));
  std::vector<std::pair<std::string, std::string>> data_urls;
  for (const auto& [url, picture] : pictures) data_urls.emplace_back(url, media::data_url(picture));
  return data_urls;
}
SLOW_COMMAND(images_get_many, "urls", "Pairs of URL and grid rendition, for those URLs that are held.");

Result<std::optional<std::string>> images_get_full(Call& call, const std::string& url) {
  return TRY(full_picture(call, url)).transform(media::data_url);
}
SLOW_COMMAND(images_get_full, "url", "The full rendition of an image as a data URL, or null. Not for grids.");

Result<std::optional<std::string>> images_export(Call& call, const std::string& url) {
  auto picture = TRY(full_picture(call, url));
  // Tested before the folder is claimed, so asking for an image that is not held touches nothing
  // on disk.
  if (!picture) return std::nullopt;
  const auto folder = TRY(print_file_folder());
  return TRY(media::export_picture(folder, url, *std::move(picture))).string();
}
SLOW_COMMAND(images_export, "url", "Writes an image in black and white for the printer; its path, or null.");

// Needs neither the cache nor the database: the pixels come from the caller, and only the folder
// claim is shared with `images_export`.
Result<std::string> print_raster_export(Call&, const std::string& base64) {
  const auto bytes = from_base64(base64);
  if (!bytes) return failed("raster bytes are not valid base64");
  const auto folder = TRY(print_file_folder());
  return TRY(media::export_raster(folder, *bytes)).string();
}
SLOW_COMMAND(print_raster_export, "base64", "Writes a PNG that the page drew for the printer; its path.");

// `keep` names what stays, not what goes, and is passed on as it came. A caller must send the full
// list of images still in use, since one left out is dropped.
Result<u32> images_prune(Call& call, const Urls& keep) {
  const i64 dropped =
      TRY(write_cache(call, [&](db::Connection& db) { return media::prune_image_cache(db, keep); }));
  return static_cast<u32>(dropped);
}
COMMAND(images_prune, "keep", "Drops every image but these, and answers how many went. Master-only.");

// This macro and the next bind a command directly to a `media` query, which is why neither has a
// function of its own here.
READ_COMMAND(Slow, images_total_bytes, media::image_cache_total_bytes,
             "The bytes that the image cache holds.");

READ_COMMAND(Slow, images_list, media::list_cached_images,
             "Every cached image, newest first, without its pixels.");

// False means that there was nothing to drop, which is a success and not an error, so repeating
// the command does no harm.
Result<bool> images_delete(Call& call, const std::string& url) {
  return write_cache(call, [&](db::Connection& db) { return media::delete_cached_image(db, url); });
}
COMMAND(images_delete, "url", "Drops one image, and answers whether it was held. Master-only.");

}  // namespace
}  // namespace tessaron::app
