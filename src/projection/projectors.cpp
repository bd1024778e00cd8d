#include <ranges>

#include "projection/projector.h"

namespace tessaron::projection {

// Each is defined at the end of its feature's file.
Projectors device_projectors();
Projectors reference_projectors();

const Projectors& all_projectors() {
  static const Projectors all = [] {
    const std::initializer_list<Projectors> features = {
        // One line for each feature.
        device_projectors(),
        reference_projectors(),
    };
    const auto rows = std::views::join(features);
    return Projectors(rows.begin(), rows.end());
  }();
  return all;
}

}  // namespace tessaron::projection
