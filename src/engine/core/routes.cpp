#include <ranges>

#include "engine/core/handler.h"

namespace tessaron::engine {

// Each is defined at the end of its file in handlers/.
Routes check_routes();
Routes customer_routes();
Routes discount_routes();
Routes external_decision_routes();
Routes external_intake_routes();
Routes external_picking_routes();
Routes external_progress_routes();
Routes external_request_routes();
Routes external_ticket_routes();
Routes firing_routes();
Routes goods_return_routes();
Routes kiosk_routes();
Routes line_edit_routes();
Routes line_entry_routes();
Routes line_waiver_routes();
Routes order_close_routes();
Routes order_correction_routes();
Routes order_customer_routes();
Routes order_routes();
Routes purchase_order_routes();
Routes purchase_receipt_routes();
Routes refund_routes();
Routes register_routes();
Routes reservation_routes();
Routes split_routes();
Routes stock_batch_routes();
Routes stock_count_routes();
Routes stock_receipt_routes();
Routes stock_unit_routes();
Routes supplier_routes();
Routes tender_routes();
Routes ticket_routes();
Routes tip_routes();
Routes training_routes();
Routes unsplit_routes();

const Routes& all_routes() {
  static const Routes all = [] {
    // One feature to a line, so that two additions merge.
    // clang-format off
    const auto features = {
        check_routes(),
        customer_routes(),
        discount_routes(),
        external_decision_routes(),
        external_intake_routes(),
        external_picking_routes(),
        external_progress_routes(),
        external_request_routes(),
        external_ticket_routes(),
        firing_routes(),
        goods_return_routes(),
        kiosk_routes(),
        line_edit_routes(),
        line_entry_routes(),
        line_waiver_routes(),
        order_close_routes(),
        order_correction_routes(),
        order_customer_routes(),
        order_routes(),
        purchase_order_routes(),
        purchase_receipt_routes(),
        refund_routes(),
        register_routes(),
        reservation_routes(),
        split_routes(),
        stock_batch_routes(),
        stock_count_routes(),
        stock_receipt_routes(),
        stock_unit_routes(),
        supplier_routes(),
        tender_routes(),
        ticket_routes(),
        tip_routes(),
        training_routes(),
        unsplit_routes(),
    };
    // clang-format on
    const auto rows = std::views::join(features);
    return Routes(rows.begin(), rows.end());
  }();
  return all;
}

}  // namespace tessaron::engine
