#include <ranges>

#include "projection/projector.h"

namespace tessaron::projection {

// Each is defined at the end of its feature's file.
Projectors check_projectors();
Projectors discount_projectors();
Projectors line_projectors();
Projectors split_projectors();
Projectors device_projectors();
Projectors reference_projectors();
Projectors order_projectors();
Projectors order_customer_projectors();
Projectors ticket_projectors();

const Projectors& all_projectors() {
  static const Projectors all = [] {
    const std::initializer_list<Projectors> features = {
        // One line for each feature.
        check_projectors(), discount_projectors(), line_projectors(),
        split_projectors(), device_projectors(),   reference_projectors(),
        device_projectors(),         reference_projectors(), order_projectors(),
        order_customer_projectors(), ticket_projectors(),
    };
    const auto rows = std::views::join(features);
    return Projectors(rows.begin(), rows.end());
  }();
  return all;
}

}  // namespace tessaron::projection
