#pragma once

#include <mutex>
#include <optional>

#include "base/clock.h"
#include "base/types.h"

namespace tessaron::app {

/// How long a right maintenance code keeps the kiosk's own menu open.
inline constexpr std::chrono::seconds kiosk_grant_length{600};

/// The door stays shut from the fifth miss in a row: 60 s, doubling with each miss, at most an hour. 0 while
/// it stays open.
u32 door_lockout_seconds(u32 misses);

/// The kiosk's locked window and the grant that the maintenance door opens. The grant lives in memory only,
/// so a restart closes the door. Any thread may use it.
class KioskLock {
 public:
  /// Locks the window and ends any open grant.
  void engage();
  /// Leaves the grant open until its own end.
  void release();
  bool engaged() const;

  void open_grant(Instant now);
  /// Open from the moment the code was right for the length of a grant. A clock set back before that moment
  /// closes it rather than stretching it.
  bool grant_open(Instant now) const;

  /// Held for the whole of one try at the door, so that two tries at once cannot lose a miss.
  std::mutex& door_turn() { return door_turn_; }

 private:
  mutable std::mutex mutex_;
  bool engaged_ = false;
  std::optional<Instant> granted_at_;
  std::mutex door_turn_;
};

}  // namespace tessaron::app
