#pragma once

#include "base/function_ref.h"
#include "config/reference_tables.h"
#include "engine/core/engine.h"
#include "lan/replica/spooled_document.h"

/// Replacing a replica's tables with the master's, inside the caller's transaction.
namespace tessaron::lan {

namespace reference_table = config::reference_table;

/// The place in the master's log that a snapshot's tables reflect. Fails when the document is no snapshot.
Result<engine::LogPosition> snapshot_position(const SpooledDocument& snapshot);

/// Readies a transaction that fills every read table, one by one, from a snapshot.
Result<> begin_loading_read_tables(db::Connection& db);

/// Drops the read tables' indexes other than their keys' own, to be made again once the tables are filled in
/// the same transaction, and returns the statements that make them.
Result<std::vector<std::string>> drop_read_table_indexes(db::Connection& db);

/// The read table whose rows a snapshot's list at `path` holds, if any.
std::optional<std::string_view> read_table_of_list(std::string_view path);

/// Empties a read table and fills it from its list, which a snapshot may lack. `pace` is called between rows.
Result<> copy_read_table(db::Connection& db, SpooledDocument& snapshot, std::string_view table,
                         FunctionRef<void()> pace);

/// Fails when the document is not the master's reference data.
Result<> require_reference_data(const SpooledDocument& reference);

/// Replaces the catalog, settings, staff, pictures and devices.
Result<> copy_reference_tables(db::Connection& db, SpooledDocument& reference);

}  // namespace tessaron::lan
