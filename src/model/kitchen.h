/*
 * Defines the messages that take a kitchen ticket from firing to serving, and the calls the
 * kitchen makes about it. The commands name what staff want, and the events record what happened
 * and who did it. A ticket gets its id in `ticket.fired`, and the later commands name it by that
 * id. In the same way `ticket.flagged` gives the flag id that `ticket.flag_clear` takes.
 */
#pragma once

#include "model/sale.h"

/// Kitchen tickets: what one firing sends to one station, and what the cooks do with it.
namespace tessaron {

// Commands

struct OrderSendPayload {
  static constexpr std::string_view type = "order.send";
  RECORD(OrderSendPayload, strict, sparse);
  FIELD(std::string, order_id);
  // Absent and empty are different values here, so test for presence and not for an empty list.
  FIELD(std::optional<std::vector<i64>>, courses, "Absent sends every pending line.");
};

struct TicketBumpPayload {
  static constexpr std::string_view type = "ticket.bump";
  RECORD(TicketBumpPayload, strict, sparse);
  FIELD(std::string, ticket_id);
  // The target state itself, not a step forward, so the sender can name a state further on than
  // the next.
  FIELD(TicketState, to);
  FIELD(std::optional<std::vector<std::string>>, order_item_ids, "Absent moves the whole ticket.");
};

struct TicketBumpItemPayload {
  static constexpr std::string_view type = "ticket.bump_item";
  RECORD(TicketBumpItemPayload, strict);
  FIELD(std::string, ticket_id);
  FIELD(std::string, order_item_id);
  FIELD(TicketState, to);
};

// Carries no target state: the handler works it out, and `ticket.reverted` records the result in
// `to`.
struct TicketRevertPayload {
  static constexpr std::string_view type = "ticket.revert";
  RECORD(TicketRevertPayload, strict, sparse);
  FIELD(std::string, ticket_id);
  FIELD(std::optional<std::string>, order_item_id, "Absent steps the whole ticket back.");
};

struct TicketReweighPayload {
  static constexpr std::string_view type = "ticket.reweigh";
  RECORD(TicketReweighPayload, strict);
  FIELD(std::string, ticket_id);
  FIELD(std::string, order_item_id);
  // In thousandths, so a dish that weighs 1.25 of its measure is sent as 1250.
  FIELD(i64, qty_milli);
};

struct TicketFlagPayload {
  static constexpr std::string_view type = "ticket.flag";
  RECORD(TicketFlagPayload, strict, sparse, "The kitchen calls the front.");
  FIELD(std::string, ticket_id);
  FIELD(std::optional<std::vector<std::string>>, order_item_ids, "Absent is about the whole ticket.");
  // Text: the kitchen may call the front for a reason of its own.
  FIELD(std::string, reason, "The display sends out_of_stock, delay, question or come_here.");
};

struct TicketFlagClearPayload {
  static constexpr std::string_view type = "ticket.flag_clear";
  RECORD(TicketFlagClearPayload, strict);
  // The flag id is enough to find the call; the event then adds the ticket, so that its readers
  // need not look the flag up.
  FIELD(std::string, flag_id);
};

// Events

struct TicketFiredPayload {
  static constexpr std::string_view type = "ticket.fired";
  RECORD(TicketFiredPayload, sparse);
  FIELD(std::string, ticket_id);
  FIELD(std::string, station);
  FIELD(std::optional<i64>, course);
  // The lines are listed one by one, so a reader of the event need not work out which ones were
  // pending when it was sent.
  FIELD(std::vector<std::string>, order_item_ids);
  FIELD(std::string, fired_by_staff_id);
};

struct TicketBumpedPayload {
  static constexpr std::string_view type = "ticket.bumped";
  RECORD(TicketBumpedPayload, sparse);
  FIELD(std::string, ticket_id);
  FIELD(TicketState, to);
  FIELD(std::string, bumped_by_staff_id);
  FIELD(std::optional<std::vector<std::string>>, order_item_ids,
        "Absent moves every dish that is not voided.");
};

struct TicketItemBumpedPayload {
  static constexpr std::string_view type = "ticket.item_bumped";
  RECORD(TicketItemBumpedPayload);
  FIELD(std::string, ticket_id);
  FIELD(std::string, order_item_id);
  FIELD(TicketState, to);
  FIELD(std::string, bumped_by_staff_id);
};

struct TicketRevertedPayload {
  static constexpr std::string_view type = "ticket.reverted";
  RECORD(TicketRevertedPayload, sparse);
  FIELD(std::string, ticket_id);
  FIELD(std::optional<std::string>, order_item_id);
  // Written out in full, so that whoever applies the event sets this state instead of repeating
  // the handler's reasoning.
  FIELD(TicketState, to, "The state it went back to.");
  FIELD(std::string, reverted_by_staff_id);
};

struct TicketFlaggedPayload {
  static constexpr std::string_view type = "ticket.flagged";
  RECORD(TicketFlaggedPayload, sparse);
  FIELD(std::string, flag_id);
  FIELD(std::string, ticket_id);
  FIELD(std::optional<std::vector<std::string>>, order_item_ids);
  FIELD(std::string, reason);
  FIELD(std::string, flagged_by_staff_id);
  // With no earlier call to replace, the key is left out, and an event without the key reads as an
  // empty list. Both forms therefore mean the same.
  FIELD(std::vector<std::string>, supersedes, defaulted, omit_empty,
        "The earlier calls that this one replaces.");
};

struct TicketFlagClearedPayload {
  static constexpr std::string_view type = "ticket.flag_cleared";
  RECORD(TicketFlagClearedPayload);
  FIELD(std::string, flag_id);
  FIELD(std::string, ticket_id);
  FIELD(std::string, cleared_by_staff_id);
};

}  // namespace tessaron
