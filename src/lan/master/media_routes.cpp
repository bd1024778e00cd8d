// The films of kiosk skins, which a kiosk copies from the master piece by piece. A film is never sent whole:
// each request names one byte range of at most 8 MiB, read into memory and sent with its place in the film.
// Each connection has a thread of its own, so a slow reader holds up only itself.

#include "base/log.h"
#include "base/text.h"
#include "lan/master/route.h"
#include "media/film_store.h"

namespace tessaron::lan {
namespace {

struct ByteRange {
  u64 start = 0;
  u64 end = 0;  ///< Inclusive.
};

/// Only "bytes=<start>-<end>": one range, both ends given, the unit in lower case.
std::optional<ByteRange> parse_byte_range(std::string_view value) {
  constexpr std::string_view unit = "bytes=";
  if (!net::is_header_text(value) || !value.starts_with(unit)) return std::nullopt;
  value.remove_prefix(unit.size());
  const auto dash = value.find('-');
  if (dash == value.npos) return std::nullopt;
  const auto start = parse_unsigned(value.substr(0, dash));
  const auto end = parse_unsigned(value.substr(dash + 1));
  if (!start || !end || *end < *start) return std::nullopt;
  return ByteRange{*start, *end};
}

net::Response no_such_file() {
  return error_response(404, "NOT_FOUND", "no such file");
}

Answered<> get_media(const Exchange& exchange) {
  const auto& folder = exchange.hub.film_store;
  if (!folder) return no_such_file();

  const auto range = parse_byte_range(exchange.request.header("range"));
  if (!range)
    return error_response(400, "RANGE_REQUIRED", "a film is fetched in ranges: bytes=<start>-<end>");
  // The length of 2^64 bytes does not fit; it is far past any piece anyway.
  const u64 length = range->end - range->start == std::numeric_limits<u64>::max()
                         ? std::numeric_limits<u64>::max()
                         : range->end - range->start + 1;

  auto piece = media::read_film_range(*folder, exchange.parameter, range->start, length);
  if (!piece) {
    using enum media::FilmError::Kind;
    switch (piece.error().kind) {
      case NotAMediaName:
      case NoSuchFile: return no_such_file();
      case RangeOutside: return error_response(416, "RANGE", "the range is not inside the file");
      default:
        log::error("media read failed: {}", piece.error().message());
        return error_response(500, "INTERNAL", "internal error");
    }
  }
  const u64 last = range->start + piece->bytes.size() - 1;
  return net::Response{
      .status = 206,
      .headers = {{"content-type", "application/octet-stream"},
                  {"content-range", fmt::format("bytes {}-{}/{}", range->start, last, piece->total)},
                  {"cache-control", "no-store"}},
      .body = std::move(piece->bytes),
  };
}

}  // namespace

Routes media_routes() {
  return {{"GET", "/v1/media/{}", get_media}};
}

}  // namespace tessaron::lan
