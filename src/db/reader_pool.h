#pragma once

#include <mutex>

#include "base/scope_exit.h"
#include "db/connection.h"

namespace tessaron::db {

/// Read-only connections to one file, for reads that must not hold up its writer. Any thread may use it.
class ReaderPool {
 public:
  explicit ReaderPool(std::filesystem::path file) : file_(std::move(file)) {}

  /// Runs `work`, which takes a connection and answers a `Result`, against one committed state.
  template <class Work>
  std::invoke_result_t<Work, Connection&> read(Work&& work) {
    auto db = TRY(take());
    const ScopeExit afterwards([&] { give_back(std::move(db)); });
    return db.snapshot([&] { return work(db); });
  }

 private:
  Result<Connection> take();
  void give_back(Connection db);

  const std::filesystem::path file_;
  std::mutex mutex_;
  std::vector<Connection> idle_;
};

}  // namespace tessaron::db
