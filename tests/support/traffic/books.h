#pragma once

#include "db/connection.h"
#include "model/envelope.h"

/// What must hold of a venue's books whatever happened at its tills.
namespace tessaron::test {

/// A sentence for each thing that is wrong: a damaged file, parts of a bill that do not add up, an order
/// closed underpaid, a drawer that differs from the cash which the log says went through it, a payment with
/// two fiscal receipts, or a platform order received, accepted or opened at the till twice.
std::vector<std::string> faults_in_books(db::Connection& db);

/// What the orders that a split made add up to, which must be the bill that was split.
i64 total_of_split_children(db::Connection& db, const Event& split);

/// The first read table that differs between two databases, with the first row that does.
std::optional<std::string> first_difference(db::Connection& one, db::Connection& other);

}  // namespace tessaron::test
