#pragma once

#include <cstdint>
#include <vector>

namespace tessaron {

using i32 = std::int32_t;
using i64 = std::int64_t;
using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

/// Binary data where it has to be told from text: a blob in SQLite, a list of numbers in JSON.
using Bytes = std::vector<u8>;

}  // namespace tessaron
