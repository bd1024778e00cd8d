/*
 * Stores a log position as decimal text in the sync state, under a key made from the epoch.
 */
#include "engine/core/promotion_cursor.h"

#include "base/text.h"
#include "db/sync_state.h"

namespace tessaron::engine {

Result<> record_promotion_cursor(db::Connection& db, i64 epoch, i64 seq) {
  return db::write_sync_state(db, db::SyncKey::promoted_at_seq(epoch), std::to_string(seq));
}

Result<std::optional<i64>> promotion_cursor(db::Connection& db, i64 epoch) {
  // Text that is no integer answers none, like a missing entry.
  return TRY(db::read_sync_state(db, db::SyncKey::promoted_at_seq(epoch))).and_then(parse_integer);
}

}  // namespace tessaron::engine
