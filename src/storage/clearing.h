#pragma once

#include "db/connection.h"
#include "model/backup.h"

/// The deletions. Each is one transaction on a database that nothing else has open, and moves it to a new
/// epoch, which tells every replica that the log it followed has been cut.
namespace tessaron::storage {

/// Deletes the books and keeps what the venue needs to trade tomorrow.
Result<ClearedHistory> delete_trading_history(db::Connection& db);

/// Empties every table. Only the file's creation date stays.
Result<> wipe_local_data(db::Connection& db);

/// Makes a copy of the venue one to practise in: no books, and nothing that reaches the outside world.
Result<> prepare_training_copy(db::Connection& db);

}  // namespace tessaron::storage
