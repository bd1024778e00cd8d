#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/types.h"

namespace tessaron {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

/// Where the time of day comes from, so that a test can move it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant now() const = 0;
};

const Clock& system_clock();

/// A clock that moves only when told to. Any thread may read it.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(Instant start) : now_(start) {}

  Instant now() const override { return now_; }
  void set(Instant time) { now_ = time; }
  void advance(std::chrono::milliseconds by) { now_ = now() + by; }

 private:
  std::atomic<Instant> now_;
};

/// "2026-10-07T19:42:05.123Z": the form in which times are stored, which sorts as text.
std::string timestamp(Instant time);

/// "2025-01-31T18:04:05Z": the same to the whole second, for the records that have always been kept so.
std::string timestamp_to_the_second(Instant time);

/// The time in UTC by a `strftime` pattern.
std::string format_utc(Instant time, const std::string& pattern);

/// Reads an RFC 3339 time with any offset and any number of decimals.
std::optional<Instant> parse_timestamp(std::string_view text);

}  // namespace tessaron
