/*
 * Turns an attempt number into the next due time: attempt 3 claimed at 12:00 gives 12:15, while
 * attempts 0 and 8 give none.
 */
#include "engine/admin/outbox_ladder.h"

#include <array>

namespace tessaron::engine {

std::optional<std::string> next_retry_at(i64 attempt, Instant now) {
  static constexpr std::array<i64, outbox_ladder_steps> minutes{1, 5, 15, 60, 240, 480, 480};
  if (attempt < 1 || attempt > outbox_ladder_steps) return std::nullopt;
  return timestamp(now + std::chrono::minutes(minutes[static_cast<std::size_t>(attempt - 1)]));
}

}  // namespace tessaron::engine
