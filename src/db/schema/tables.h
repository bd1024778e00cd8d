#pragma once

#include <string_view>

/// The current shape of the database, as the SQL that would create it in an empty file.
///
/// To add a table, an index or a column, write it into the text of its group, in this folder, and nowhere
/// else: `open_database` gives an older file whatever it lacks. A new column has to allow NULL or carry a
/// default; one that drops a NOT NULL makes an older file's table be rebuilt, with every value kept.
///
/// Ids are text. Money is in minor units (`_minor`), quantities in thousandths (`_milli`), rates in
/// basis points (`_bp`). Our own timestamps are UTC with milliseconds, so text order is time order.
namespace tessaron::db::schema {

/// The event log, from which every read table follows.
extern const std::string_view event_log_tables;

/// Orders, their lines, and what is taken off or added to them.
extern const std::string_view orders_tables;

/// Kitchen tickets, and the pause that keeps the kiosks from adding to them.
extern const std::string_view kitchen_tables;

/// Money taken and given back, and the drawer it passes through.
extern const std::string_view payments_tables;

/// The stock ledger and the purchasing documents that feed it.
extern const std::string_view stock_tables;

/// Who the venue serves: known customers, bookings, and orders from delivery platforms.
extern const std::string_view guests_tables;

/// What the venue is set up with. Replicas copy these whole; no rebuild touches them.
extern const std::string_view reference_tables;

/// This device's own notes and queues. They are neither replicated nor rebuilt.
extern const std::string_view bookkeeping_tables;

}  // namespace tessaron::db::schema
