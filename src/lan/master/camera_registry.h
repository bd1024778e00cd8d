#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

/// Where the master's camera host and the devices that watch its cameras meet. Nothing of it is kept: it
/// starts empty with the master and is forgotten when the master stops. Keys are the camera host's own texts,
/// never read here. Any thread may use it; no operation waits, and each lock is held for a few map
/// operations.
namespace tessaron::lan {

using Steady = std::chrono::steady_clock;

/// Where the registries read the time, so that a test can move it.
using SteadyNow = std::function<Steady::time_point()>;

/// A key longer than this is nobody's camera: it is neither stored nor remembered as wanted.
inline constexpr std::size_t max_camera_key_bytes = 128;

/// The most wants, ready marks or tickets kept; past it the stalest goes, so that keys made up by a caller
/// cannot grow the master's memory.
inline constexpr std::size_t max_camera_entries = 256;

struct CachedFrame {
  std::string content_type;  ///< As published.
  std::string body;
  u64 age_ms = 0;  ///< Since it was stored.
};

/// The latest picture of each camera, and which cameras somebody has asked a picture of lately.
class FrameCache {
 public:
  static constexpr std::size_t max_frame_bytes = 2 << 20;
  static constexpr std::size_t max_frames = 64;
  static constexpr std::chrono::seconds want_lifetime{20};

  FrameCache() : FrameCache(Steady::now) {}
  explicit FrameCache(SteadyNow now) : now_(std::move(now)) {}

  /// Replaces the key's picture. With 64 keys held, a new key pushes out the picture stored longest ago. A
  /// picture over 2 MiB, or one whose content type no header can carry (a control character, a byte beyond
  /// ASCII), is refused, and the key keeps its earlier one.
  Result<> store_camera_frame(const std::string& key, std::string content_type, std::string body);

  /// Also records that the key is wanted, whether or not a picture is there: asking is what gets one
  /// fetched.
  std::optional<CachedFrame> cached_camera_frame(const std::string& key);

  /// The keys asked for in the last 20 seconds, in byte order.
  std::vector<std::string> wanted_frame_keys();

 private:
  struct Stored {
    std::string content_type;
    std::string body;
    Steady::time_point stored_at;
  };

  const SteadyNow now_;
  std::mutex frames_mutex_;  // the frame cache lock
  std::map<std::string, Stored, std::less<>> frames_;
  std::mutex wants_mutex_;  // the frame wants lock
  std::map<std::string, Steady::time_point, std::less<>> wants_;
};

/// Which cameras somebody wants live, which of them the camera host has registered with a restreamer, and
/// the single-use tickets that open the relay to one of them.
class LiveStreams {
 public:
  static constexpr std::chrono::seconds ready_lifetime{60};
  static constexpr std::chrono::seconds want_lifetime{60};
  static constexpr std::chrono::seconds ticket_lifetime{30};

  LiveStreams() : LiveStreams(Steady::now) {}
  explicit LiveStreams(SteadyNow now) : now_(std::move(now)) {}

  /// Replaces any earlier mark of the key.
  Result<> set_live_ready(const std::string& key, std::string base_url);

  /// Records that the key is wanted live, and answers its restreamer while its mark is younger than 60 s.
  std::optional<std::string> live_stream_base(const std::string& key);

  /// The keys asked for live in the last 60 seconds, in byte order.
  std::vector<std::string> wanted_live_keys();

  /// 64 lower-case hex digits from 32 secure random bytes, good once for this key within 30 seconds.
  std::string mint_stream_ticket(const std::string& key);

  /// Spends the ticket when it is this key's and younger than 30 s, and answers the key's restreamer
  /// whatever the age of its mark. A ticket of another key, or too old, stays as it was; one spent on a key
  /// that was never marked is spent all the same.
  std::optional<std::string> redeem_stream_ticket(const std::string& ticket, const std::string& key);

 private:
  struct Mark {
    std::string base_url;
    Steady::time_point marked_at;
  };
  struct Ticket {
    std::string key;
    Steady::time_point issued_at;
  };

  const SteadyNow now_;
  std::mutex ready_mutex_;  // the live ready lock; taken after the ticket lock, never before it
  std::map<std::string, Mark, std::less<>> ready_;
  std::mutex wants_mutex_;  // the live wants lock
  std::map<std::string, Steady::time_point, std::less<>> wants_;
  std::mutex tickets_mutex_;  // the ticket lock
  std::map<std::string, Ticket, std::less<>> tickets_;
};

}  // namespace tessaron::lan
