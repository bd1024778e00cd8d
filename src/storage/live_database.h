#pragma once

#include "base/files.h"
#include "db/connection.h"

namespace tessaron::storage {

/// A database that is in use, for work that takes minutes and must not hold it meanwhile. Each call is one
/// brief visit, and fails once the device has let go of the database.
class LiveDatabase {
 public:
  using Work = FunctionRef<Result<>(db::Connection&)>;

  virtual ~LiveDatabase() = default;

  /// Runs `query` beside the writer and answers its `Result`.
  template <class Query>
  std::invoke_result_t<Query, db::Connection&> read(Query&& query) {
    std::invoke_result_t<Query, db::Connection&> outcome;
    TRY(read_aside([&](db::Connection& db) -> Result<> {
      outcome = query(db);
      return {};
    }));
    return outcome;
  }

  /// Runs `work` on the writing connection. Sales wait meanwhile.
  virtual Result<> write(Work work) = 0;

  virtual Result<> copy_to(const fs::path& target) = 0;

 private:
  virtual Result<> read_aside(Work work) = 0;
};

}  // namespace tessaron::storage
