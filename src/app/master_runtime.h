#pragma once

#include "app/call.h"
#include "engine/core/engine.h"
#include "lan/master/presence.h"

namespace tessaron::app {

class Application;

/// A device as its venue's master: the engine, and whatever runs beside it for as long as it does.
class MasterRuntime final : public RuntimeRole {
 public:
  MasterRuntime(Application& application, std::shared_ptr<engine::Engine> engine);

  Result<> read(Query query) override { return engine_->read_latest(query); }
  Result<> with_database(Query work) override { return engine_->write_unlogged(work); }
  Result<> read_aside(Query query) override { return engine_->readers().read(query); }
  engine::Engine* engine() override { return engine_.get(); }
  std::string link_status() const override { return "live"; }

  lan::Hub& hub() { return hub_; }
  lan::LanPresence& presence() { return presence_; }

 private:
  // In the order of starting; they stop from the bottom up.
  std::shared_ptr<engine::Engine> engine_;
  lan::Hub hub_;
  std::vector<engine::Subscription> feeds_to_windows_;
  lan::LanPresence presence_;
};

/// The master's registries, or null on a device that is not the master.
inline lan::Hub* hub_of(const DeviceRuntime::Lease& lease) {
  auto* master = lease.as<MasterRuntime>();
  return master ? &master->hub() : nullptr;
}

/// As `Call::on_master`, for an `operation` that needs more of the master than its engine.
template <class Operation>
std::invoke_result_t<Operation, MasterRuntime&> on_master_runtime(Call& call, Operation&& operation) {
  const auto lease = call.runtime().lease();
  TRY(lease.require_engine());
  return operation(*lease.as<MasterRuntime>());
}

/// Opens a database of the data directory as the master's, records the start, goes on the network and tells
/// the windows. It takes no runtime lock, so it may run inside `DeviceRuntime::change_role`.
Result<std::unique_ptr<RuntimeRole>> start_master_runtime(Application& application,
                                                          const std::string& db_file);

}  // namespace tessaron::app
