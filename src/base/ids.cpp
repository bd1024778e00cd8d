#include "base/ids.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

#include "base/clock.h"
#include "base/crypto.h"
#include "base/text.h"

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

/// How many times this process has been made by a fork: a child counts one more than its parent. Asking for
/// the process's id at each id was a system call of its own.
std::atomic<u64> forks{0};

/// Eight random bytes, taken from a store of them that is filled 32 ids at a time: asking OpenSSL for each id
/// was a twentieth of building a venue. A child that a fork made fills a store of its own, or it would mint
/// its parent's ids.
u64 random_u64() {
  constexpr std::size_t ids_per_fill = 32;
  static const bool counting_forks = [] {
    return pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1, std::memory_order_relaxed); }) == 0;
  }();
  thread_local std::string store;
  thread_local std::size_t taken = 0;
  thread_local u64 filled_after = 0;
  thread_local pid_t filled_in = 0;
  const u64 forked = forks.load(std::memory_order_relaxed);
  if (taken == store.size() || filled_after != forked || (!counting_forks && filled_in != getpid())) {
    store = random_bytes(ids_per_fill * sizeof(u64));
    taken = 0;
    filled_after = forked;
    filled_in = getpid();
  }
  u64 random = 0;
  std::memcpy(&random, store.data() + taken, sizeof random);
  taken += sizeof random;
  return random;
}

/// In `shape`, an x stands for a hex digit.
bool has_shape(std::string_view text, std::string_view shape) {
  return std::ranges::equal(text, shape, [](char found, char wanted) {
    return wanted == 'x' ? std::isxdigit(static_cast<unsigned char>(found)) != 0 : found == wanted;
  });
}

}  // namespace

std::string new_id() {
  const u64 tick = next_tick();
  const u64 ms = tick >> counter_bits;
  const u64 random = random_u64();
  const u64 high = ms >> 16;
  const u64 variant = 0x8000 | (random >> 50);
  // Past the year 10889 the first field takes a ninth digit.
  if (high > 0xFFFF'FFFF) {
    return fmt::format("{:08x}-{:04x}-7{:03x}-{:04x}-{:012x}", high, ms & 0xFFFF, tick & 0xFFF, variant,
                       random & 0xFFFF'FFFF'FFFF);
  }
  // Written digit by digit: through the formatting library, this was a hundredth of a venue's build.
  std::string id = "xxxxxxxx-xxxx-7xxx-xxxx-xxxxxxxxxxxx";
  put_digits(&id[0], high, 8, 16);
  put_digits(&id[9], ms & 0xFFFF, 4, 16);
  put_digits(&id[15], tick & 0xFFF, 3, 16);
  put_digits(&id[19], variant, 4, 16);
  put_digits(&id[24], random & 0xFFFF'FFFF'FFFF, 12, 16);
  return id;
}

bool is_uuid(std::string_view text) {
  const std::string hyphenated = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
  return has_shape(text, hyphenated) || has_shape(text, std::string(32, 'x')) ||
         has_shape(text, "{" + hyphenated + "}") || has_shape(text, "urn:uuid:" + hyphenated);
}

}  // namespace tessaron
