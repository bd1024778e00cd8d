#pragma once

#include "engine/engine.h"

/// The master's registry of the venue's devices.
namespace tessaron::engine {

/// Logs that the master has started, with the version of this build.
Result<> record_device_started(Engine& engine);

/// Notes what machine a device says it is. Only a courtesy to the devices screen, so it never fails.
void record_device_model(Engine& engine, std::string_view device_id, const std::optional<std::string>& model);

}  // namespace tessaron::engine
