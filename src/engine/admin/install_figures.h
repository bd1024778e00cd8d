#pragma once

#include "engine/core/engine.h"
#include "model/telemetry.h"

/// The usage figures of the master's books, read under the engine's lock at the engine's present moment.
namespace tessaron::engine {

Result<Activity> install_activity_now(Engine& engine);

Result<Sizes> install_sizes_now(Engine& engine);

}  // namespace tessaron::engine
