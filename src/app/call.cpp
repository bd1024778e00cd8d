/*
 * Hands a command the application's parts, and runs its database queries under a runtime lease.
 */
#include "app/call.h"

#include "app/application.h"
#include "base/log.h"
#include "model/command_failure.h"

namespace tessaron::app {

DeviceRuntime& Call::runtime() const {
  return application_.runtime();
}

Shell& Call::shell() const {
  return application_.shell();
}

const Clock& Call::clock() const {
  return application_.clock();
}

const fs::path& Call::data_directory() const {
  return application_.data_directory();
}

Result<> Call::run_query(RuntimeRole::Query query) const {
  const auto lease = runtime().lease();
  auto* role = TRY(lease.require_role());
  // Slow and port commands read aside; the other lanes use the role's ordinary read.
  auto outcome = lane_ == Lane::Slow || lane_ == Lane::Port ? role->read_aside(query) : role->read(query);
  // Only storage errors are hidden behind the general text, with their message logged. Others
  // reach the caller unchanged.
  if (outcome || outcome.error().kind != Error::Kind::Storage) return outcome;

  log::error("query failure: {}", outcome.error().message);
  return failed(internal_error_text);
}

}  // namespace tessaron::app
