#include <ranges>

#include "engine/handler.h"

namespace tessaron::engine {

// Each is defined at the end of its file in handlers/.

const Routes& all_routes() {
  static const Routes all = [] {
    const std::initializer_list<Routes> features = {
        // One line for each feature.
    };
    const auto rows = std::views::join(features);
    return Routes(rows.begin(), rows.end());
  }();
  return all;
}

}  // namespace tessaron::engine
