#pragma once

#include <string>

namespace tessaron::bindings {

/// The TypeScript of `web/src/native/bindings.gen.ts`: a method for each named command, the payload of each
/// domain command and event, and every type that they reach.
std::string bindings_module();

}  // namespace tessaron::bindings
