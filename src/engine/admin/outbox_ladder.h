#pragma once

#include <optional>
#include <string>

#include "base/clock.h"
#include "base/types.h"

/// The retry ladder that both outboxes climb. Claiming a due row raises its attempts to `attempt` and defers
/// its next try by 1, 5, 15, 60, 240, 480 and 480 minutes for attempts 1 to 7. From the eighth claim on there
/// is no next time, so a row whose outcome is never recorded is due again at once.
namespace tessaron::engine {

/// The most claims of one arming after which a retryable failure is final.
inline constexpr i64 outbox_ladder_steps = 7;

/// When a row claimed for the `attempt`th time is next due, as a stored timestamp; none past the ladder.
std::optional<std::string> next_retry_at(i64 attempt, Instant now);

}  // namespace tessaron::engine
