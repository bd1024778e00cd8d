#pragma once

#include "db/connection.h"
#include "db/reader_pool.h"
#include "model/device_role.h"
#include "model/reference_data.h"

/// The two bulk copies that a device takes of its master. Both may be far larger than memory should hold, so
/// they are written as JSON text piece by piece, each cut down to what the device's role may see.
namespace tessaron::lan {

using TextSink = FunctionRef<Result<>(std::string_view)>;

/// Fails when a table of the snapshot cannot be read, while an answer can still say so.
Result<> check_snapshot_tables(db::Connection& db);

/// `{"epoch":…,"seq":…,"tables":{…}}`. Inside one read transaction, the rows are exactly those of that seq.
/// With `readers`, each table's pages are read ahead on a connection of its own while its rows are written.
Result<> write_snapshot(db::Connection& db, i64 epoch, DeviceRole role, TextSink write,
                        db::ReaderPool* readers = nullptr);

/// All but the images.
Result<ReferenceData> reference_data_for_role(db::Connection& db, DeviceRole role);

/// Writes `data` with the images of `db`, one at a time.
Result<> write_reference_data(db::Connection& db, const ReferenceData& data, TextSink write);

}  // namespace tessaron::lan
