#pragma once

#include <atomic>
#include <list>
#include <thread>

#include "hardware/descriptor.h"

namespace tessaron::test {

/// Carries connections from its own port to another on loopback, until it is cut.
class Cable {
 public:
  explicit Cable(u16 far_port);

  u16 port() const { return port_; }

  /// Ends every connection and turns new ones away.
  void cut() { whole_ = false; }
  void mend() { whole_ = true; }

  /// Lets the next request through, and is cut before its answer.
  void cut_before_next_answer() { loses_answer_ = true; }

 private:
  void carry(const hardware::Descriptor& near, const std::stop_token& stop);

  const u16 far_port_;
  const hardware::Descriptor listener_;
  const u16 port_;
  std::atomic<bool> whole_ = true;
  std::atomic<bool> loses_answer_ = false;
  std::jthread accepting_;
};

}  // namespace tessaron::test
