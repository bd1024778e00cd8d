#include "base/ids.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/clock.h"
#include "base/crypto.h"

namespace tessaron {
namespace {

constexpr int counter_bits = 12;

/// Milliseconds with a counter below them. It runs ahead of the clock rather than ever repeat or go back.
u64 next_tick() {
  static std::mutex mutex;
  static u64 last = 0;
  const auto now_ms = static_cast<u64>(system_clock().now().time_since_epoch().count());
  const std::scoped_lock lock(mutex);
  return last = std::max(last + 1, now_ms << counter_bits);
}

}  // namespace

std::string new_id() {
  const u64 tick = next_tick();
  const u64 ms = tick >> counter_bits;
  u64 random = 0;
  std::memcpy(&random, random_bytes(sizeof random).data(), sizeof random);
  return fmt::format("{:08x}-{:04x}-7{:03x}-{:04x}-{:012x}", ms >> 16, ms & 0xFFFF, tick & 0xFFF,
                     0x8000 | (random >> 50), random & 0xFFFF'FFFF'FFFF);
}

}  // namespace tessaron
