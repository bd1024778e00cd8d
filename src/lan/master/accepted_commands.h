#pragma once

#include <array>
#include <string_view>

namespace tessaron::lan {

/// The command types of this version of the protocol, as every hello lists them. A newer device greys out
/// what is missing here, so a new type is added to the list with its handler.
inline constexpr auto accepted_command_types = std::to_array<std::string_view>({
    // clang-format off
    "order.open", "receipt.record_print", "order.request_bill", "kiosk.maintenance", "kiosk.pause",
    "kiosk.resume", "item.add", "item.void", "item.remove", "item.set_qty", "item.split",
    "item.set_modifiers", "item.note", "order.update", "order.transfer", "order.verify_age",
    "order.add_external_items", "order.void", "order.write_off", "order.reopen", "discount.apply",
    "discount.remove", "item.comp", "order.send", "ticket.bump", "ticket.bump_item", "ticket.reweigh",
    "ticket.flag", "ticket.flag_clear", "ticket.revert", "external_order.receive",
    "external_order.request_decision", "external_order.request_ready_soon",
    "external_order.ready_soon_sent", "external_order.ready_soon_failed", "external_order.decision_failed",
    "external_order.accept", "external_order.reject", "external_order.cancel",
    "external_order.request_cancel", "external_order.cancel_failed", "external_order.not_collect",
    "external_order.redact", "external_order.courier_assign", "external_order.set_prep_lead",
    "external_order.status_sync", "external_order.pick_claim", "external_order.pick_release",
    "external_order.pick_update", "register.open", "cash.move", "drawer.record_open", "training.start",
    "training.end", "purchasing.supplier_save", "purchasing.order_save", "purchasing.order_transition",
    "purchasing.receive", "inventory.track", "inventory.update_unit", "inventory.untrack",
    "inventory.retrack", "inventory.receive", "inventory.unreceive", "inventory.make", "return.apply",
    "inventory.unmake", "inventory.count", "inventory.adjust", "costing.set_unit_cost", "customer.create",
    "customer.update", "customer.archive", "order.assign_customer", "order.clear_customer",
    "reservation.create", "reservation.update", "reservation.cancel", "reservation.no_show",
    "reservation.seat", "reservation.complete", "register.close", "order.split", "order.split_orders",
    "order.unsplit_orders", "order.unsplit", "tender.apply", "tender.fiscalize", "tender.add_tip",
    "tender.set_tip", "refund.apply", "order.remove_charge", "order.close",
    // clang-format on
});

}  // namespace tessaron::lan
