#pragma once

#include "db/table.h"
#include "model/kiosk_pause.h"
#include "model/kitchen_view.h"
#include "model/sale.h"

/// The rows of kitchen tickets, and of the pause that keeps the kiosks from adding to them, as the events
/// that make them write them. `db/schema/kitchen.cpp` has the tables.
namespace tessaron::projection::stored {

struct KitchenTicket {
  RECORD(KitchenTicket);
  FIELD(std::string, id);
  FIELD(std::string, order_id);
  FIELD(std::string, station);
  FIELD(TicketState, status);
  FIELD(std::optional<i64>, course);
  FIELD(std::string, fired_at);
};

inline constexpr db::Table<KitchenTicket> kitchen_tickets{"kds_tickets"};

/// A dish of a ticket. Its stamps come as it moves on.
struct KitchenTicketItem {
  RECORD(KitchenTicketItem);
  FIELD(std::string, ticket_id);
  FIELD(std::string, order_item_id);
  FIELD(TicketState, kitchen_state);
};

inline constexpr db::Table<KitchenTicketItem> kitchen_ticket_items{"kds_ticket_items"};

/// A call from the kitchen is stored as the board shows it, beside its ticket.
struct OnTicket {
  RECORD(OnTicket);
  FIELD(std::string, ticket_id);
};

inline constexpr db::Table<KdsTicketFlagView, OnTicket> ticket_flags{"ticket_flags"};

/// A table of one row, which every write names.
struct OnlyRow {
  RECORD(OnlyRow);
  FIELD(i64, id);
};

/// The pause is stored as the kiosks read it.
inline constexpr db::Table<KioskPauseView, OnlyRow> kiosk_pause{"kiosk_pause"};

}  // namespace tessaron::projection::stored
