#pragma once

#include "engine/core/engine.h"

namespace tessaron::engine {

/// Keeps a brand's latest menu and the index derived from it. Appends "catalog.updated" only when the menu or
/// its tag really changed, since that makes every device fetch it again.
Result<Events> store_catalog_cache(Engine& engine, const std::string& brand, const std::string& etag,
                                   std::string_view payload);

}  // namespace tessaron::engine
