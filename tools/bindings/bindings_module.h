#pragma once

#include <string>

namespace tessaron::bindings {

/// The TypeScript of `web/src/native/bindings.gen.ts`: a method for each named command, the payload of each
/// domain command and event, and every type that they reach.
std::string bindings_module();

/// That module, and `settings.gen.ts` beside it, whose venue settings name the types of the first.
struct FrontEndModules {
  std::string bindings;
  std::string settings;
};
FrontEndModules front_end_modules();

}  // namespace tessaron::bindings
