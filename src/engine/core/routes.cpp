/*
 * Joins the route tables of the features into one list, from which the gate takes senders and
 * `handled_command_types` takes its names. The feature list is expanded twice, once to declare
 * each function and once to call it, so one new line there does both.
 */
#include <ranges>

#include "engine/core/handler.h"

namespace tessaron::engine {

// clang-format off
// One feature to a line, so that two additions merge. Each defines `<feature>_routes()` at the end of its
// file in handlers/.
#define ROUTED_FEATURES(X) \
  X(check) \
  X(customer) \
  X(discount) \
  X(external_decision) \
  X(external_intake) \
  X(external_picking) \
  X(external_progress) \
  X(external_request) \
  X(firing) \
  X(goods_return) \
  X(kiosk) \
  X(line_edit) \
  X(line_entry) \
  X(line_waiver) \
  X(order_close) \
  X(order_correction) \
  X(order_customer) \
  X(order) \
  X(purchase_order) \
  X(purchase_receipt) \
  X(refund) \
  X(register) \
  X(reservation) \
  X(scanned_items) \
  X(split) \
  X(stock_batch) \
  X(stock_count) \
  X(stock_receipt) \
  X(stock_unit) \
  X(supplier) \
  X(tender) \
  X(ticket) \
  X(tip) \
  X(training) \
  X(unsplit)
// clang-format on

#define DECLARE(feature) Routes feature##_routes();
// A listed feature that defines no such function fails at link time.
ROUTED_FEATURES(DECLARE)
#undef DECLARE

const Routes& all_routes() {
  // Built once and never changed afterwards, so references and views into it stay valid.
  static const Routes all = [] {
#define LIST(feature) feature##_routes(),
    const auto features = {ROUTED_FEATURES(LIST)};
#undef LIST
    const auto rows = std::views::join(features);
    // The rows are copied out, since the joined view refers to the local `features`.
    return Routes(rows.begin(), rows.end());
  }();
  return all;
}

const std::vector<std::string_view>& handled_command_types() {
  static const auto types = [] {
    std::vector<std::string_view> handled;
    for (const auto& route : all_routes()) {
      // Rows without a handler stay in `all_routes`, where the gate still finds their senders.
      if (route.handler) handled.push_back(route.type);
    }
    return handled;
  }();
  return types;
}

}  // namespace tessaron::engine
