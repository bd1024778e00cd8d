#pragma once

#include "app/device_runtime.h"
#include "engine/engine.h"
#include "model/device_update.h"

namespace tessaron::app {

class Application;

/// A device as its venue's master: the engine, and whatever runs beside it for as long as it does.
class MasterRuntime final : public Role {
 public:
  MasterRuntime(Application& application, std::shared_ptr<engine::Engine> engine);

  Result<> with_database(Query query) override { return query(engine_->lock().db()); }
  Result<> read_aside(Query query) override { return engine_->readers().read(query); }
  engine::Engine* engine() override { return engine_.get(); }
  std::string link_status() const override { return "live"; }

  /// For the streams of the connected devices.
  engine::Feed<UpdateRequest>& update_requests() { return update_requests_; }

 private:
  // In the order of starting; they stop from the bottom up.
  std::shared_ptr<engine::Engine> engine_;
  engine::Feed<UpdateRequest> update_requests_;
  engine::Subscription events_to_windows_;
};

/// Opens a database of the data directory as the master's, records the start and tells the windows. It takes
/// no runtime lock, so it may run inside `DeviceRuntime::change_role`.
Result<std::unique_ptr<Role>> start_master_runtime(Application& application, const std::string& db_file);

}  // namespace tessaron::app
