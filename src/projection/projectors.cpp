#include <ranges>

#include "projection/projector.h"

namespace tessaron::projection {

// Each is defined at the end of its feature's file.
Projectors check_projectors();
Projectors customer_projectors();
Projectors device_projectors();
Projectors discount_projectors();
Projectors external_order_projectors();
Projectors external_picking_projectors();
Projectors external_redaction_projectors();
Projectors external_request_projectors();
Projectors kiosk_projectors();
Projectors line_projectors();
Projectors order_customer_projectors();
Projectors order_projectors();
Projectors purchasing_projectors();
Projectors reference_projectors();
Projectors refund_projectors();
Projectors register_projectors();
Projectors reservation_projectors();
Projectors split_projectors();
Projectors stock_act_projectors();
Projectors stock_unit_projectors();
Projectors tender_projectors();
Projectors ticket_projectors();
Projectors tip_projectors();
Projectors training_projectors();

const Projectors& all_projectors() {
  static const Projectors all = [] {
    // One feature to a line, so that two additions merge.
    // clang-format off
    const auto features = {
        check_projectors(),
        customer_projectors(),
        device_projectors(),
        discount_projectors(),
        external_order_projectors(),
        external_picking_projectors(),
        external_redaction_projectors(),
        external_request_projectors(),
        kiosk_projectors(),
        line_projectors(),
        order_customer_projectors(),
        order_projectors(),
        purchasing_projectors(),
        reference_projectors(),
        refund_projectors(),
        register_projectors(),
        reservation_projectors(),
        split_projectors(),
        stock_act_projectors(),
        stock_unit_projectors(),
        tender_projectors(),
        ticket_projectors(),
        tip_projectors(),
        training_projectors(),
    };
    // clang-format on
    const auto rows = std::views::join(features);
    return Projectors(rows.begin(), rows.end());
  }();
  return all;
}

}  // namespace tessaron::projection
