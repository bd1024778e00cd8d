#pragma once

#include <cstdlib>

#include "base/text.h"
#include "support/support.h"

namespace tessaron::test {

/// Seeds 1 to `usually`, or the range in TESSARON_SEEDS, such as "1-200" or "17". A test's name ends in its
/// seed.
inline auto seeds(i64 usually) {
  const char* asked = std::getenv("TESSARON_SEEDS");
  const auto ends = split(asked ? asked : "", '-');
  return testing::Range(parse_integer(ends.front()).value_or(1),
                        parse_integer(ends.back()).value_or(usually) + 1);
}

/// What a failure says, so that its seed can be run again alone.
inline std::string repeat_with(i64 seed) {
  return fmt::format("seed {}: repeat it with TESSARON_SEEDS={}", seed, seed);
}

}  // namespace tessaron::test
