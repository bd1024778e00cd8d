#include "lan/replica/film_fetch.h"

#include "base/text.h"
#include "media/film_store.h"

namespace tessaron::lan {
namespace {

/// The film's whole length as the master states it after the last "/" of `content-range`; 0 when unstated.
u64 whole_length_of(const net::ClientResponse& response) {
  const auto found = response.headers.find("content-range");
  if (found == response.headers.end()) return 0;
  const std::string_view value = found->second;
  if (!net::is_header_text(value)) return 0;
  return parse_unsigned(value.substr(value.rfind('/') + 1)).value_or(0);
}

Error store_error(const media::FilmError& error) {
  return failed("io: media store: {}", error.message()).error();
}

/// Keeps a partial film that the master says is already whole, or drops it when it is not the named one.
Result<bool> finish_fetched(const fs::path& folder, const std::string& sha) {
  const auto finished = media::finish_film(folder, sha);
  if (!finished) return std::unexpected(store_error(finished.error()));
  return true;
}

}  // namespace

Result<bool> fetch_film(MasterClient& master, const fs::path& folder, const std::string& sha) {
  const auto store = [](auto outcome) -> Result<std::remove_cvref_t<decltype(*outcome)>> {
    if (!outcome) return std::unexpected(store_error(outcome.error()));
    return *outcome;
  };
  if (TRY(store(media::held_film_path(folder, sha)))) return true;
  u64 start = TRY(store(media::partial_film_size(folder, sha)));
  while (true) {
    const auto answer = TRY(master.fetch_media_piece(sha, start, start + film_fetch_piece_bytes - 1));
    if (answer.status == 404) return false;
    // Asked past the end: what is here is the whole film, cut off before it was finished.
    if (answer.status == 416 && start > 0) return finish_fetched(folder, sha);
    if (!answer.ok()) return failed("http: the master answered {}", answer.status);
    const auto whole = whole_length_of(answer);
    if (answer.body.empty()) return failed("io: the master sent an empty piece");
    start = TRY(store(media::append_film_piece(folder, sha, start, answer.body)));
    if (start >= whole) return finish_fetched(folder, sha);
  }
}

}  // namespace tessaron::lan
