/*
 * Keeps pictures, live marks, wants and tickets in bounded maps, through which devices and the
 * camera host meet without calling each other. A device's lookup first renews the key's want, then
 * answers what is there; the host reads the wanted keys and stores a frame or a mark, which a
 * later lookup can find. No timer runs: age is judged when an entry is read, listed or redeemed.
 * Each public method reads the clock once, before it takes a lock.
 */
#include "lan/master/camera_registry.h"

#include <algorithm>
#include <functional>

#include "base/crypto.h"
#include "base/encoding.h"
#include "net/http.h"

namespace tessaron::lan {
namespace {

bool is_camera_key(std::string_view key) {
  return key.size() <= max_camera_key_bytes;
}

Result<> require_camera_key(std::string_view key) {
  if (!is_camera_key(key)) return failed("a camera key is at most {} bytes", max_camera_key_bytes);
  return {};
}

/// Makes room for `key` in a map that holds at most `bound` entries, by dropping the entry of the earliest
/// instant. A key that is there already takes no room.
template <class Map, class InstantOf>
void make_room(Map& map, std::string_view key, std::size_t bound, InstantOf instant_of) {
  // With a bound of 64 and 64 entries held, a new key drops one here, and the caller's insertion
  // brings the map back to 64. The bound must be above zero, or an empty map would give `erase`
  // its end iterator.
  if (map.size() < bound || map.contains(key)) return;
  const auto stalest = std::ranges::min_element(map, [&](const auto& a, const auto& b) {
    return std::invoke(instant_of, a.second) < std::invoke(instant_of, b.second);
  });
  map.erase(stalest);
}

/// Renews the key's want, unless it is too long to be a camera's.
void renew_want(std::map<std::string, Steady::time_point, std::less<>>& wants, const std::string& key,
                Steady::time_point now) {
  if (!is_camera_key(key)) return;
  make_room(wants, key, max_camera_entries, std::identity{});
  wants.insert_or_assign(key, now);
}

/// Drops the wants that are `lifetime` old, and answers the others' keys in byte order.
std::vector<std::string> current_wants(std::map<std::string, Steady::time_point, std::less<>>& wants,
                                       Steady::time_point now, Steady::duration lifetime) {
  // A want ends at exactly its lifetime: with 20 s, one renewed at second 100 is still listed at
  // 119 and dropped at 120.
  std::erase_if(wants, [&](const auto& want) { return now - want.second >= lifetime; });
  std::vector<std::string> keys;
  keys.reserve(wants.size());
  for (const auto& [key, asked_at] : wants) keys.push_back(key);  // a map is in byte order already
  return keys;
}

}  // namespace

Result<> FrameCache::store_camera_frame(const std::string& key, std::string content_type, std::string body) {
  if (body.size() > max_frame_bytes) return failed("frame is {} bytes — too large to cache", body.size());
  // A picture is only of use to the devices that are sent it, under this type in a header.
  if (!net::is_header_text(content_type)) return failed("frame's content type cannot be carried by a header");
  TRY(require_camera_key(key));
  const auto now = now_();
  const std::lock_guard lock(frames_mutex_);
  make_room(frames_, key, max_frames, &Stored::stored_at);
  frames_.insert_or_assign(key, Stored{std::move(content_type), std::move(body), now});
  return {};
}

std::optional<CachedFrame> FrameCache::cached_camera_frame(const std::string& key) {
  const auto now = now_();
  {
    const std::lock_guard lock(wants_mutex_);
    renew_want(wants_, key, now);
  }
  const std::lock_guard lock(frames_mutex_);
  const auto found = frames_.find(key);
  if (found == frames_.end()) return std::nullopt;
  // `now` was read before the lock, so a picture stored in between can bear a later instant. An
  // age of -3 ms would turn into a huge number as a `u64`, hence the floor of 0 below.
  const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(now - found->second.stored_at);
  return CachedFrame{.content_type = found->second.content_type,
                     .body = found->second.body,
                     .age_ms = static_cast<u64>(std::max<i64>(age.count(), 0))};
}

std::vector<std::string> FrameCache::wanted_frame_keys() {
  const auto now = now_();
  const std::lock_guard lock(wants_mutex_);
  return current_wants(wants_, now, want_lifetime);
}

Result<> LiveStreams::set_live_ready(const std::string& key, std::string base_url) {
  TRY(require_camera_key(key));
  const auto now = now_();
  const std::lock_guard lock(ready_mutex_);
  make_room(ready_, key, max_camera_entries, &Mark::marked_at);
  ready_.insert_or_assign(key, Mark{std::move(base_url), now});
  return {};
}

std::optional<std::string> LiveStreams::live_stream_base(const std::string& key) {
  const auto now = now_();
  {
    const std::lock_guard lock(wants_mutex_);
    renew_want(wants_, key, now);
  }
  const std::lock_guard lock(ready_mutex_);
  const auto found = ready_.find(key);
  // A stale mark is passed over but stays in the map, because `redeem_stream_ticket` still answers
  // its URL.
  if (found == ready_.end() || now - found->second.marked_at >= ready_lifetime) return std::nullopt;
  return found->second.base_url;
}

std::vector<std::string> LiveStreams::wanted_live_keys() {
  const auto now = now_();
  const std::lock_guard lock(wants_mutex_);
  return current_wants(wants_, now, want_lifetime);
}

std::string LiveStreams::mint_stream_ticket(const std::string& key) {
  auto ticket = hex(random_bytes(32));
  const auto now = now_();
  const std::lock_guard lock(tickets_mutex_);
  // Expired tickets go first, so that `make_room` drops a ticket that is still good only when 256
  // such tickets are held.
  std::erase_if(tickets_, [&](const auto& entry) { return now - entry.second.issued_at >= ticket_lifetime; });
  make_room(tickets_, ticket, max_camera_entries, &Ticket::issued_at);
  tickets_.insert_or_assign(ticket, Ticket{key, now});
  return ticket;
}

std::optional<std::string> LiveStreams::redeem_stream_ticket(const std::string& ticket,
                                                             const std::string& key) {
  const auto now = now_();
  const std::lock_guard lock(tickets_mutex_);
  const auto found = tickets_.find(ticket);
  // Finding, checking and erasing happen under one hold of the lock, so two requests with the same
  // ticket cannot both pass.
  if (found == tickets_.end() || found->second.key != key || now - found->second.issued_at >= ticket_lifetime)
    return std::nullopt;
  tickets_.erase(found);

  const std::lock_guard ready_lock(ready_mutex_);
  const auto mark = ready_.find(key);
  if (mark == ready_.end()) return std::nullopt;
  return mark->second.base_url;
}

}  // namespace tessaron::lan
