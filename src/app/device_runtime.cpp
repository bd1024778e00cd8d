#include "app/device_runtime.h"

#include <mutex>

namespace tessaron::app {

Result<RuntimeRole*> DeviceRuntime::Lease::require_role() const {
  if (!role_) return failed("device not set up");
  return role_;
}

Result<engine::Engine*> DeviceRuntime::Lease::require_engine() const {
  auto* engine = TRY(require_role())->engine();
  if (!engine) return master_only();
  return engine;
}

Result<> DeviceRuntime::change_role(FunctionRef<Result<>(std::unique_ptr<RuntimeRole>&)> change) {
  const std::unique_lock lock(lock_);
  return change(role_);
}

std::unique_ptr<RuntimeRole> DeviceRuntime::take_down() {
  const std::unique_lock lock(lock_);
  return std::move(role_);
}

Failure master_only() {
  return failed("master-only operation");
}

}  // namespace tessaron::app
