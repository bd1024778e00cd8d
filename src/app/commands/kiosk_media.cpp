// The films that kiosk skins bring. They enter the venue on the master, in pieces from the web view; a kiosk
// copies each from the master by byte ranges; the web view plays a held film by reading it back in pieces.
// Film bytes cross to the web view only as base64, and never as a path.

#include "app/application.h"
#include "app/command.h"
#include "app/replica_runtime.h"
#include "base/encoding.h"
#include "base/log.h"
#include "base/text.h"
#include "lan/replica/film_fetch.h"
#include "media/film_store.h"

namespace tessaron::app {
namespace {

// Film errors are turned into command errors here, so that each one that reaches a caller as a
// failure is also in the log.
Error film_failure(const media::FilmError& error) {
  log::warn("kiosk media: {}", error.message());
  return failed(error.message()).error();
}

// Bridges the film store's result type to the one that TRY and the commands use, moving the value
// out on success.
template <class T>
Result<T> or_film_failure(media::FilmResult<T> outcome) {
  if (!outcome) return std::unexpected(film_failure(outcome.error()));
  // A void outcome has no value to move, so this branch has to be chosen at compile time;
  // dereferencing it would give nothing to build the result from.
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return *std::move(outcome);
  }
}

fs::path folder_of(Call& call) {
  return media::film_folder(call.data_directory());
}

/// Holds the runtime lock only to learn the role, so that no film holds up a change of role.
Result<> require_master(Call& call) {
  const auto lease = call.runtime().lease();
  // The lease ends when this function returns, so the role is known for the moment of the question
  // and is not held during the file work that follows.
  TRY(lease.require_engine());
  return {};
}

Result<> kiosk_media_begin(Call& call, const std::string& sha) {
  TRY(require_master(call));
  return or_film_failure(media::begin_film(folder_of(call), sha));
}
COMMAND(kiosk_media_begin, "sha",
        "Starts storing a film that a kiosk skin brought; anything unfinished under this name is discarded. "
        "Master only: a film enters the venue where its skin does, and reaches kiosks by their fetch.");

Result<u32> kiosk_media_append(Call& call, const std::string& sha, u32 offset, const std::string& base64) {
  TRY(require_master(call));
  const auto piece = from_base64(base64);
  // Text that does not decode is refused before the store is called, so a bad piece leaves the
  // unfinished film as it was.
  if (!piece) return failed("media bytes are not valid base64");
  // The store's own count is passed back, which lets the sender use it as the offset of its next
  // piece. After a first piece of 1000 bytes at offset 0, the next one belongs at 1000.
  return static_cast<u32>(
      TRY(or_film_failure(media::append_film_piece(folder_of(call), sha, offset, *piece))));
}
SLOW_COMMAND(
    kiosk_media_append, "sha, offset, base64",
    "Appends one base64 piece of at most 8 MiB to the film being stored, at `offset`, where the last "
    "piece ended. Answers how many bytes are stored. Master only.");

Result<bool> kiosk_media_finish(Call& call, const std::string& sha) {
  TRY(require_master(call));
  const auto finished = media::finish_film(folder_of(call), sha);
  // A hash that does not match is an expected answer and becomes false, without a log line. It has
  // to be picked out before or_film_failure, which would turn it into a failure like the others.
  if (!finished && finished.error().kind == media::FilmError::Kind::NotTheNamedFile) return false;
  TRY(or_film_failure(finished));
  return true;
}
SLOW_COMMAND(kiosk_media_finish, "sha",
             "Completes the film: it is kept only if its bytes hash to its name. False means that it was not "
             "the file named, and nothing of it is kept. Master only.");

std::vector<std::pair<std::string, u32>> kiosk_media_held(Call& call, const std::vector<std::string>& shas) {
  const auto folder = folder_of(call);
  std::vector<std::pair<std::string, u32>> held;
  for (const auto& sha : shas) {
    // Two questions are asked here: whether the lookup worked, and whether it found a film. A film
    // that fails either is left out of the answer, so one unreadable entry does not spoil the list
    // for the others.
    if (const auto size = media::held_film_size(folder, sha); size && *size) {
      held.emplace_back(sha, static_cast<u32>(**size));
    }
  }
  return held;
}
COMMAND(kiosk_media_held, "shas",
        "Of these films, those that this device holds whole, each with its length in bytes. Any device.");

Result<std::optional<std::string>> kiosk_media_read(Call& call, const std::string& sha, u32 offset, u32 len) {
  const auto range = media::read_film_range(folder_of(call), sha, offset, len);
  if (range) return base64(range->bytes);
  using enum media::FilmError::Kind;
  // A missing film and a range outside it are ordinary answers for a player that feels its way
  // through a file, so they give null. Other errors are logged and returned as failures.
  if (range.error().kind == NoSuchFile || range.error().kind == RangeOutside) return std::nullopt;
  return std::unexpected(film_failure(range.error()));
}
SLOW_COMMAND(kiosk_media_read, "sha, offset, len",
             "One piece of a held film as base64: `len` bytes from `offset`, fewer at its end. Null when the "
             "film is not held, when `len` is 0 or above 8 MiB, or when `offset` is not inside the film.");

Result<u32> kiosk_media_prune(Call& call, const std::vector<std::string>& keep) {
  // No role is required, and the list is taken literally: an empty `keep` names no film, so it
  // spares none.
  return static_cast<u32>(TRY(or_film_failure(media::prune_film_folder(folder_of(call), keep))));
}
SLOW_COMMAND(
    kiosk_media_prune, "keep",
    "Drops every held or unfinished film that `keep` does not name, and answers how many files went. "
    "Any device: a kiosk prunes its copies by the venue's list.");

Result<bool> kiosk_media_fetch(Call& call, const std::string& sha) {
  const auto folder = folder_of(call);
  // The shared pointer keeps the client alive after the lease has ended, even if the replica that
  // owned it is replaced during a long copy.
  std::shared_ptr<lan::MasterClient> master;
  {
    // Only to learn the role: the copied client goes on working without the lock.
    const auto lease = call.runtime().lease();
    // A device without a role fails here, so a missing client further down means a device that has
    // a role but is not a replica with a client.
    TRY(lease.require_role());
    if (const auto* replica = lease.as<ReplicaRuntime>()) master = replica->client();
  }
  // Without a master to copy from, the answer is whether the film lies in this device's own
  // folder. An error while looking is a failure here, unlike an error while fetching.
  if (!master) return TRY(or_film_failure(media::held_film_path(folder, sha))).has_value();

  const auto fetched = lan::fetch_film(*master, folder, sha);
  if (fetched) return *fetched;
  // A failed copy is logged as information and answered with false, so the caller can simply ask
  // again later.
  log::info("kiosk media fetch failed, will be asked again: {}", fetched.error().message);
  return false;
}
SLOW_COMMAND(
    kiosk_media_fetch, "sha",
    "Copies one film from the master in pieces, going on where an earlier try stopped; true when the "
    "film is held now. On the master it only answers whether the film is held. A master out of "
    "reach gives false, never a failure: a kiosk without the film goes on with the skin it has.");

}  // namespace
}  // namespace tessaron::app
