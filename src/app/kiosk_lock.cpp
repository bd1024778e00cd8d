/*
 * Keeps the kiosk's lock flag and the start of its maintenance grant under one mutex, and works
 * out the door's lockout from a count of misses.
 */
#include "app/kiosk_lock.h"

#include <algorithm>

namespace tessaron::app {

u32 door_lockout_seconds(u32 misses) {
  constexpr u32 first_shut = 5;
  constexpr u32 longest = 3600;
  if (misses < first_shut) return 0;
  // Capping the shift keeps a huge count from overflowing: 7 misses give 60 << 2 = 240 s, and 11
  // give 3840, cut to 3600.
  return std::min<u64>(u64{60} << std::min<u32>(misses - first_shut, 16), longest);
}

void KioskLock::engage() {
  const std::lock_guard lock(mutex_);
  engaged_ = true;
  granted_at_.reset();
}

void KioskLock::release() {
  const std::lock_guard lock(mutex_);
  engaged_ = false;
}

bool KioskLock::engaged() const {
  const std::lock_guard lock(mutex_);
  return engaged_;
}

void KioskLock::open_grant(Instant now) {
  const std::lock_guard lock(mutex_);
  granted_at_ = now;
}

bool KioskLock::grant_open(Instant now) const {
  const std::lock_guard lock(mutex_);
  return granted_at_ && *granted_at_ <= now && now < *granted_at_ + kiosk_grant_length;
}

}  // namespace tessaron::app
