#pragma once

#include "engine/core/handler.h"

namespace tessaron::lan {

/// The command types of this version of the protocol, as every hello lists them: those that the engine's
/// route tables handle, so that a type is announced with its handler. A newer device greys out what is
/// missing here.
inline const std::vector<std::string_view>& accepted_command_types = engine::handled_command_types();

}  // namespace tessaron::lan
