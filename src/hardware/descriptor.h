#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"

namespace tessaron::hardware {

using Timeout = std::chrono::milliseconds;

/// An open socket or port in non-blocking mode, with reads and writes that give up in time.
class Descriptor {
 public:
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  ~Descriptor();

  int number() const { return number_; }

  /// Fails when the other side takes nothing for `timeout`.
  Result<> write_all(std::string_view bytes, Timeout timeout) const;

  /// What one read gives; empty when nothing came in time. That the other side has gone is a failure.
  Result<std::string> read_some(std::size_t max_bytes, Timeout timeout) const;

  Result<> await_writable(Timeout timeout) const;

 private:
  int number_;
};

}  // namespace tessaron::hardware
