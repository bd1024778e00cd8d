/*
 * Keeps idle connections on a stack, last returned first lent, and opens one when none is idle.
 */
#include "db/reader_pool.h"

namespace tessaron::db {
namespace {

constexpr std::size_t max_idle_connections = 4;

}  // namespace

Result<Connection> ReaderPool::take() {
  std::unique_lock lock(mutex_);
  if (idle_.empty()) {
    // Opening needs no shared state, so other threads need not wait for it.
    lock.unlock();
    return Connection::open(file_, Access::ReadOnly);
  }
  auto db = std::move(idle_.back());
  idle_.pop_back();
  return db;
}

void ReaderPool::give_back(Connection db) {
  const std::lock_guard lock(mutex_);
  if (idle_.size() < max_idle_connections) idle_.push_back(std::move(db));
}

}  // namespace tessaron::db
