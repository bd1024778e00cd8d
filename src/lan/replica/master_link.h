#pragma once

#include <atomic>

#include "lan/replica/relays.h"
#include "lan/replica/replica_store.h"

namespace tessaron::lan {

/// Hears what the link learns, on the link's thread. It must only hand things on.
class LinkListener {
 public:
  virtual void on_state(LinkState state) = 0;
  virtual void on_event(const Event& event) = 0;
  /// The copy has changed in a way that no event tells of.
  virtual void on_reload() = 0;
  virtual void on_display_focus(const DisplayFocus& focus) = 0;
  virtual void on_display_scroll(const DisplayScroll& scroll) = 0;
  /// The master asks this device to look for an update; its own rules decide what follows.
  virtual void on_update_request(const UpdateRequest& request) = 0;

 protected:
  ~LinkListener() = default;
};

/// Keeps a replica following its master, on a thread of its own: connects, catches up, replays the offline
/// buffer, applies the live events, and starts again whenever that ends. Only a revoked device gives up.
class MasterLink {
 public:
  /// All of them have to outlive the link.
  struct Surroundings {
    MasterClient& client;
    ReplicaStore& store;
    const Relays& relays;
    LinkListener& listener;
    std::optional<std::string> device_model;
  };

  explicit MasterLink(Surroundings surroundings);

  /// Aborts the client, so that no request keeps the thread waiting.
  ~MasterLink() { around_.client.abort(); }

  LinkState state() const { return state_; }

 private:
  class Session;

  void connect_master_link(std::stop_token stop);
  void set_state(LinkState state);

  const Surroundings around_;
  std::atomic<LinkState> state_ = LinkState::Connecting;
  /// The master's event that this build could not apply, told to the master in each hello until one applies.
  /// Only the link's thread touches it.
  std::optional<i64> stopped_at_seq_;
  std::jthread thread_;
};

}  // namespace tessaron::lan
