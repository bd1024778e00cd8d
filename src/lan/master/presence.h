#pragma once

#include "base/files.h"
#include "lan/master/hub.h"
#include "model/assistant.h"
#include "model/lan_status.h"

namespace tessaron::net {
class MdnsAdvertisement;
}

namespace tessaron::lan {

class LanServer;

/// The master on the venue's network: its server, its announcement and the assistant door on this machine,
/// each as the venue's settings ask. What cannot start is told by `status` and `agent_status`, and never
/// stops the till. Any thread may use it, without the engine lock.
class LanPresence {
 public:
  /// It starts nothing yet. A training venue stays off the network.
  LanPresence(Hub& hub, fs::path data_directory, std::function<bool()> is_in_training);
  ~LanPresence();

  /// Stops what runs and starts what the settings ask for now.
  void start();

  /// Once this returns, no other device can change anything.
  void stop();

  Result<LanStatus> status();
  Result<AgentStatus> agent_status();

 private:
  // These need the lock held.
  void stop_everything();
  void start_server(u16 port);
  void start_door(u16 port);
  void start_advertisement();

  Hub& hub_;
  const fs::path data_directory_;
  const std::function<bool()> is_in_training_;

  std::mutex mutex_;
  std::optional<std::string> error_;
  std::unique_ptr<LanServer> server_;
  std::optional<std::string> door_error_;
  std::unique_ptr<LanServer> door_;
  std::unique_ptr<net::MdnsAdvertisement> advertisement_;
};

}  // namespace tessaron::lan
