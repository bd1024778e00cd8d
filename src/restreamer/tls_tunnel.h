#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/result.h"
#include "base/types.h"
#include "restreamer/config.h"

namespace tessaron::restreamer {

/// A TLS connection to a camera whose certificate has been checked against the system's authorities and
/// the camera's host name, offered unencrypted to one connection on a port of 127.0.0.1. libavformat's own
/// TLS takes any certificate, so an "rtsps://" address that asks for a checked one is played through this.
class TlsTunnel {
 public:
  /// Connects and completes the handshake before it answers. `should_stop` ends a tunnel that waits.
  static Result<std::unique_ptr<TlsTunnel>> open(const std::string& host, u16 port, Duration timeout,
                                                 std::function<bool()> should_stop);
  ~TlsTunnel();
  TlsTunnel(const TlsTunnel&) = delete;
  TlsTunnel& operator=(const TlsTunnel&) = delete;

  u16 local_port() const { return local_port_; }

 private:
  struct Ends;

  explicit TlsTunnel(std::unique_ptr<Ends> ends);
  void relay();

  std::unique_ptr<Ends> ends_;
  u16 local_port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread relay_;
};

}  // namespace tessaron::restreamer
