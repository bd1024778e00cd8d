#include <ranges>

#include "engine/handler.h"

namespace tessaron::engine {

// Each is defined at the end of its file in handlers/.
Routes check_routes();
Routes discount_routes();
Routes external_ticket_routes();
Routes firing_routes();
Routes line_edit_routes();
Routes line_entry_routes();
Routes line_waiver_routes();
Routes order_correction_routes();
Routes order_routes();
Routes split_routes();
Routes ticket_routes();
Routes unsplit_routes();

const Routes& all_routes() {
  static const Routes all = [] {
    // One feature to a line, so that two additions merge.
    // clang-format off
    const auto features = {
        check_routes(),
        discount_routes(),
        external_ticket_routes(),
        firing_routes(),
        line_edit_routes(),
        line_entry_routes(),
        line_waiver_routes(),
        order_correction_routes(),
        order_routes(),
        split_routes(),
        ticket_routes(),
        unsplit_routes(),
    };
    // clang-format on
    const auto rows = std::views::join(features);
    return Routes(rows.begin(), rows.end());
  }();
  return all;
}

}  // namespace tessaron::engine
