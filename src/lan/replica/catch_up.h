#pragma once

#include "lan/replica/master_client.h"
#include "lan/replica/replica_store.h"

/// Bringing a replica level with its master where the stream of events cannot. The replica lock is held only
/// while a finished download is applied.
namespace tessaron::lan {

/// Replaces the reference tables with the master's. A failure is logged, with `occasion` as its subject.
bool refresh_reference_data(MasterClient& client, ReplicaStore& store, std::string_view occasion);

/// Replaces the whole copy. Nothing changes unless the snapshot and the reference data have both arrived.
Result<> resync_from_snapshot(MasterClient& client, ReplicaStore& store, ReplicaStore::OwnLog own_log);

/// Whether the master, in the cursor's own epoch, has lost what this copy holds: it was put back to a backup,
/// and may have written other events since. `master_seq` is how far its hello says it is. A master that
/// cannot be asked counts as not rewound; a copy that cannot be read fails.
Result<bool> master_was_rewound(MasterClient& client, ReplicaStore& store, std::optional<i64> master_seq);

}  // namespace tessaron::lan
