#pragma once

#include <string>

#include "typescript.h"

namespace tessaron::bindings {

struct SettingsModule {
  /// For the bindings module: `SettingTypes`, the type of each setting's value that has one of its own.
  std::string types;
  /// `settings.gen.ts`: `venueSettings`, with each declaration's key, reading, default and audience, and
  /// `settingShapes`, the documents' types as data for `native/settings.ts` to check a stored text against.
  std::string module;
};

/// The venue's settings as the front end reads them. The module stands apart from the bindings, which tests
/// replace, and imports nothing of them but types.
SettingsModule settings_module(TypeScript& types);

}  // namespace tessaron::bindings
