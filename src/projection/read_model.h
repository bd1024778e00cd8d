#pragma once

#include <filesystem>

#include "db/connection.h"
#include "model/envelope.h"
#include "model/event_log.h"

/// The read tables as a whole: everything in them follows from the event log alone.
namespace tessaron::projection {

/// What a rebuild empties, a snapshot copies and a clearing of history deletes. Rows that refer to others
/// come first, so empty the tables in this order and fill them in reverse.
inline constexpr auto read_tables = std::to_array<std::string_view>({
    "tally_fills",
    "orders_to_tally",
    "item_tallies",
    "day_tallies",
    "staff_tallies",
    "revenue_tallies",
    "platform_item_tallies",
    "customers",
    "reservation_resources",
    "reservations",
    "purchase_receipts",
    "purchase_orders",
    "purchasing_suppliers",
    "stock_movements",
    "stock_units",
    "external_order_picking",
    "external_orders",
    "cash_movements",
    "register_sessions",
    "return_lines",
    "returns",
    "refunds",
    "tenders",
    "check_lines",
    "checks",
    "kds_ticket_items",
    "kds_tickets",
    "ticket_flags",
    "kiosk_pause",
    "write_offs",
    "voids",
    "comps",
    "discounts",
    "order_charges",
    "order_item_modifiers",
    "order_items",
    "orders",
});

/// Adds an event to the log and applies it, inside the caller's transaction.
Result<> store_event(db::Connection& db, const Event& event, std::string_view actor_staff_id,
                     std::string_view device_id);

/// Applies an event to the read tables, inside the caller's transaction. Never apply one twice.
///
/// An event that does not read is an error of the kind `Projection`, and has changed nothing. A type that
/// this build does not know is passed over, so that an older replica can follow a newer master.
Result<> project_event(db::Connection& db, const Event& event);

Result<> clear_read_tables(db::Connection& db);

/// Notes that the read tables hold more than the log tells, as they do after a snapshot.
Result<> note_skipped_events(db::Connection& db);

/// Takes the redactions that a snapshot's platform orders show into the events that this device logged
/// before it, for a device that skipped the redactions themselves. Inside the caller's transaction.
Result<> carry_redactions_into_log(db::Connection& db);

/// What follows the venue's file name in the name of the file that a rebuild builds its tables in, beside it.
inline constexpr std::string_view rebuild_suffix = "-rebuild-";

/// Deletes the files that a rebuild left beside the venue's when it was cut off, before the venue is used.
void discard_unfinished_rebuilds(const std::filesystem::path& venue_file);

/// Empties the read tables and replays the log, all or nothing: readers see the old tables until the new ones
/// take their place at once. Events that do not read are counted and skipped. Refused once events were
/// skipped, since everything that they built would be erased. `observer`, if any, is told the cost of every
/// statement of the replay, which runs on a connection of its own unless the database is in memory.
Result<RebuildReport> rebuild_read_model(db::Connection& db,
                                         std::function<void(const db::StatementCost&)> observer = nullptr);

}  // namespace tessaron::projection
