#include <ranges>

#include "projection/projector.h"

namespace tessaron::projection {

// clang-format off
// One feature to a line, so that two additions merge. Each defines `<feature>_projectors()` at the end of
// its feature's file.
#define PROJECTED_FEATURES(X) \
  X(check) \
  X(customer) \
  X(device) \
  X(discount) \
  X(external_order) \
  X(external_picking) \
  X(external_redaction) \
  X(external_request) \
  X(kiosk) \
  X(line) \
  X(order_customer) \
  X(order) \
  X(purchasing) \
  X(reference) \
  X(refund) \
  X(register) \
  X(reservation) \
  X(split) \
  X(stock_act) \
  X(stock_unit) \
  X(tender) \
  X(ticket) \
  X(tip) \
  X(training)
// clang-format on

#define DECLARE(feature) Projectors feature##_projectors();
PROJECTED_FEATURES(DECLARE)
#undef DECLARE

const Projectors& all_projectors() {
  static const Projectors all = [] {
#define LIST(feature) feature##_projectors(),
    const auto features = {PROJECTED_FEATURES(LIST)};
#undef LIST
    const auto rows = std::views::join(features);
    return Projectors(rows.begin(), rows.end());
  }();
  return all;
}

}  // namespace tessaron::projection
