#pragma once

#include "base/result.h"
#include "model/device_role.h"
#include "model/envelope.h"

namespace tessaron::engine {

/// The device that a command came from over the network, as its token proved it.
struct Caller {
  std::string device_id;
  std::optional<DeviceRole> role;  ///< None when the registry holds a role that this build does not know.
};

/// Decides from the envelope alone whether this actor, on this device, may issue this type at all. Answers
/// the command as it is to run, stamped with the caller's proven identity. Without a caller it is the
/// master's own.
Result<Command> pass_gate(Command command, const std::optional<Caller>& caller);

}  // namespace tessaron::engine
