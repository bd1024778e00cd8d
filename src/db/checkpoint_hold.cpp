/*
 * Counts live holds in one process-wide atomic, so overlapping holds on different threads keep
 * checkpoints held until the last ends.
 */
#include "db/checkpoint_hold.h"

#include <atomic>

namespace tessaron::db {
namespace {

std::atomic<int> holds = 0;

}  // namespace

CheckpointHold::CheckpointHold() {
  holds.fetch_add(1, std::memory_order_acq_rel);
}

CheckpointHold::~CheckpointHold() {
  holds.fetch_sub(1, std::memory_order_acq_rel);
}

bool checkpoints_held() {
  return holds.load(std::memory_order_acquire) > 0;
}

}  // namespace tessaron::db
