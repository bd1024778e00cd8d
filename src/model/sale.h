#pragma once

#include "json/record.h"

/// The closed vocabularies of a sale.
namespace tessaron {

enum class OrderKind { DineIn, TakeAway, Delivery };
WIRE_NAMES(OrderKind, "dine_in", "take_away", "delivery");

/// Where revenue is booked. It spells take-away as one word, unlike `OrderKind`.
enum class Channel { DineIn, Takeaway, Delivery, Bar, Other };
WIRE_NAMES(Channel, "dine_in", "takeaway", "delivery", "bar", "other");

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
