// The films of kiosk skins, which a kiosk copies from the master piece by piece. A film is never sent whole:
// each request names one byte range of at most 8 MiB, sent with its place in the film. Nor is a range held
// whole: it is read as the socket takes it, so a reader that asks and does not read costs the master no more
// than a small buffer, and a slow one holds up only its own connection's thread.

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

/// What an answer holds of its film at a time.
constexpr std::size_t sent_piece_bytes = 64 * 1024;

net::Response no_such_file() {
  return error_response(404, "NOT_FOUND", "no such file");
}

net::Response read_failure(const media::FilmError& error) {
  log::error("media read failed: {}", error.message());
  return error_response(500, "INTERNAL", "internal error");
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

  auto film = media::open_film_range(*folder, exchange.parameter, range->start, length);
  if (!film) {
    using enum media::FilmError::Kind;
    switch (film.error().kind) {
      case NotAMediaName:
      case NoSuchFile: return no_such_file();
      case RangeOutside: return error_response(416, "RANGE", "the range is not inside the file");
      default: return read_failure(film.error());
    }
  }
  // The first piece is read before the answer begins, so that a film that cannot be read is still answered
  // with a status of its own. One that fails later cuts the answer short, which the kiosk's copy notices.
  std::string buffer(std::min<u64>(sent_piece_bytes, film->length()), '\0');
  const auto first = film->next(buffer);
  if (!first) return read_failure(first.error());
  const u64 last = film->offset() + film->length() - 1;
  const u64 sent = film->length();
  return net::Response{
      .status = 206,
      .headers = {{"content-type", "application/octet-stream"},
                  {"content-range", fmt::format("bytes {}-{}/{}", range->start, last, film->total())},
                  {"cache-control", "no-store"}},
      .stream = [film = std::make_shared<media::FilmRangeReader>(*std::move(film)),
                 buffer = std::move(buffer),
                 first = first->size()](net::BodyStream& body) mutable -> Result<> {
        for (auto piece = std::string_view(buffer).substr(0, first); !piece.empty();) {
          TRY(body.write(piece));
          const auto next = film->next(buffer);
          if (!next) {
            read_failure(next.error());
            return internal_error("{}", next.error().message());
          }
          piece = *next;
        }
        return {};
      },
      .stream_length = sent,
  };
}

}  // namespace

Routes media_routes() {
  return {{"GET", "/v1/media/{}", get_media}};
}

}  // namespace tessaron::lan
