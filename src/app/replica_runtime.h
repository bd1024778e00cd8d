#pragma once

#include "app/device_runtime.h"
#include "lan/replica/master_link.h"
#include "model/device_role.h"

namespace tessaron::app {

class Application;
class Shell;

/// A device that follows a master: its own copy of the venue, and the link that keeps the copy current.
class ReplicaRuntime final : public RuntimeRole, private lan::LinkListener {
 public:
  ReplicaRuntime(Application& application, std::optional<DeviceRole> role, lan::MasterAccess access,
                 std::unique_ptr<lan::ReplicaStore> store);

  Result<> read(Query query) override { return store_->with_database(query); }
  Result<> with_database(Query work) override { return store_->with_database(work); }
  Result<> read_aside(Query query) override { return store_->readers().read(query); }
  std::string link_status() const override { return std::string(json::wire_name(link_.state())); }
  void announce_leave() override;

  bool is_kiosk() const { return role_ == DeviceRole::Kiosk; }

  /// Keep the pointer and let go of the runtime lock before making a request. Once the runtime has stopped,
  /// every request fails.
  const std::shared_ptr<lan::MasterClient>& client() const { return client_; }

  lan::Relays& relays() { return relays_; }

  /// Gives the stream a moment to bring these events of the master's, so that a screen reads what it wrote.
  void await_events(const engine::Events& events);

 private:
  void on_state(LinkState state) override;
  void on_event(const Event& event) override;
  void on_reload() override;
  void on_display_focus(const DisplayFocus& focus) override;
  void on_display_scroll(const DisplayScroll& scroll) override;
  void on_update_request(const UpdateRequest& request) override;

  // In the order of starting; they stop from the bottom up.
  Shell& shell_;
  const std::optional<DeviceRole> role_;
  const std::unique_ptr<lan::ReplicaStore> store_;
  const std::shared_ptr<lan::MasterClient> client_;
  lan::Relays relays_;
  lan::MasterLink link_;
};

/// Fails when the profile lacks the master's address, the token or the device's id.
Result<lan::MasterAccess> master_access_of(const DeviceProfile& profile);

/// Opens the profile's database and starts the link, without waiting for the master. It takes no runtime
/// lock, so it may run inside `DeviceRuntime::change_role`.
Result<std::unique_ptr<RuntimeRole>> start_replica_runtime(Application& application,
                                                           const DeviceProfile& profile);

/// A replica's client of its master, to be used without the runtime lock; null on any other device.
std::shared_ptr<lan::MasterClient> master_client_of(const DeviceRuntime& runtime);

}  // namespace tessaron::app
