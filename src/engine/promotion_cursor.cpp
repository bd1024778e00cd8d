/*
 * Keeps one sequence number per epoch in the sync state as decimal text, under promoted_at_seq.3
 * for epoch 3, and parses it back when read.
 */
#include "engine/promotion_cursor.h"

#include "base/text.h"
#include "db/sync_state.h"

namespace tessaron::engine {
namespace {

std::string cursor_key(i64 epoch) {
  return fmt::format("promoted_at_seq.{}", epoch);
}

}  // namespace

Result<> record_promotion_cursor(db::Connection& db, i64 epoch, i64 seq) {
  return db::write_sync_state(db, cursor_key(epoch), std::to_string(seq));
}

Result<std::optional<i64>> promotion_cursor(db::Connection& db, i64 epoch) {
  return TRY(db::read_sync_state(db, cursor_key(epoch))).and_then(parse_integer);
}

}  // namespace tessaron::engine
