#pragma once

#include <list>
#include <mutex>

#include "base/clock.h"
#include "model/device.h"

namespace tessaron::lan {

/// Which devices hold an event stream now, and who is signed in on them. Any thread may use it.
class Connections {
 public:
  /// The device counts as connected for as long as this lives.
  using Attachment = std::shared_ptr<void>;

  explicit Connections(const Clock& clock) : clock_(clock) {}

  /// A device may hold several streams, when it reconnects before its old one is known to be dead. With the
  /// last of them, its signed-in person is forgotten.
  [[nodiscard]] Attachment attach_stream(const std::string& device_id, std::string address,
                                         std::optional<std::string> app_version,
                                         std::optional<i64> stopped_at_seq = std::nullopt);

  /// No id, or a blank one, means that nobody is signed in.
  void store_presence(const std::string& device_id, const std::optional<std::string>& staff_id);

  /// By device id, each as its newest stream has it.
  std::vector<ConnectedDevice> connected_device_list();

 private:
  struct OpenStream {
    std::string address;
    std::optional<std::string> app_version;
    std::optional<i64> stopped_at_seq;
  };

  struct PresenceEntry {
    std::string staff_id;
    std::string since;
  };

  void detach_stream(const std::string& device_id, std::list<OpenStream>::iterator stream);

  const Clock& clock_;
  std::mutex mutex_;
  std::map<std::string, std::list<OpenStream>> streams_;
  std::map<std::string, PresenceEntry> presence_;
};

}  // namespace tessaron::lan
