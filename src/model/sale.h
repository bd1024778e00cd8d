#pragma once

#include "json/record.h"

/// The closed vocabularies of a sale.
namespace tessaron {

enum class OrderKind { DineIn, TakeAway, Delivery };
WIRE_NAMES(OrderKind, "dine_in", "take_away", "delivery");

/// Where revenue is booked. It spells take-away as one word, unlike `OrderKind`.
enum class Channel { DineIn, Takeaway, Delivery, Bar, Other };
WIRE_NAMES(Channel, "dine_in", "takeaway", "delivery", "bar", "other");

/// Where an order stands. A split leaves its parent `split` while the children trade; undoing it leaves the
/// children `unsplit`, kept for the log's sake.
enum class OrderStatus { Open, Closed, Voided, WrittenOff, Split, Unsplit };
WIRE_NAMES(OrderStatus, "open", "closed", "voided", "written_off", "split", "unsplit");

/// Where an order was opened: at a till, or by the intake for a delivery platform or the venue's own shop.
enum class OrderSource { Pos, Platform, Online };
WIRE_NAMES(OrderSource, "pos", "platform", "online");

/// What the till did with a line of an order.
enum class LineStatus { Pending, Fired, NoKitchen, Comped, Voided };
WIRE_NAMES(LineStatus, "pending", "fired", "no_kitchen", "comped", "voided");

/// A live line is one that somebody owes.
constexpr bool is_live_line_status(LineStatus status) {
  return status != LineStatus::Comped && status != LineStatus::Voided;
}

/// An option added to a line, or one that the item comes with and is held from it.
enum class ModifierKind { Add, Remove };
WIRE_NAMES(ModifierKind, "add", "remove");

/// Whether an order's automatic charge adds to it or takes off it.
enum class ChargeKind { Charge, Discount };
WIRE_NAMES(ChargeKind, "charge", "discount");

/// What an order's charge is reckoned on. A payment's fee is charged by the tender that brought it.
enum class ChargeBasis { Percent, FixedPerOrder, FixedPerGuest, PaymentSurcharge };
WIRE_NAMES(ChargeBasis, "percent", "fixed_per_order", "fixed_per_guest", "payment_surcharge");

enum class TenderMethod { Cash, Card, Platform, Other };
WIRE_NAMES(TenderMethod, "cash", "card", "platform", "other");

enum class CashMoveKind { PayIn, Drop, Payout, NoSale };
WIRE_NAMES(CashMoveKind, "pay_in", "drop", "payout", "no_sale");

enum class DiscountKind { Percent, Amount };
WIRE_NAMES(DiscountKind, "percent", "amount");

enum class TicketState { New, InProgress, Ready, Served };
WIRE_NAMES(TicketState, "new", "in_progress", "ready", "served");

enum class AdjustReason { Waste, Breakage, Theft, Expired, Correction, Other };
WIRE_NAMES(AdjustReason, "waste", "breakage", "theft", "expired", "correction", "other");

}  // namespace tessaron
