#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/types.h"

/// A device on the loopback that answers each request with whatever its script says, byte for byte: a
/// camera that speaks RTSP or HTTP well, badly or not at all.
namespace tessaron::test {

class ScriptedPeer {
 public:
  struct Reply {
    std::string bytes;    ///< Sent whole, after which the connection closes.
    bool silent = false;  ///< Sends nothing and keeps the connection open until the client leaves.
  };
  /// Given the connection's number from 0 and the request as it came: its head, its blank line and as much
  /// of a body as its Content-Length announced.
  using Script = std::function<Reply(std::size_t connection, const std::string& request)>;

  explicit ScriptedPeer(Script script);
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  /// Every request so far, in the order they were read.
  std::vector<std::string> requests() const;

  u16 port = 0;

 private:
  void serve(int connection, std::size_t number);

  Script script_;
  int listener_ = -1;
  std::atomic<bool> closing_ = false;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<int> open_;
  std::vector<std::jthread> threads_;
  std::jthread acceptor_;
};

}  // namespace tessaron::test
