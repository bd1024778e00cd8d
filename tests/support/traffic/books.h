#pragma once

#include "db/connection.h"

/// What must hold of a venue's books whatever happened at its tills.
namespace tessaron::test {

/// A sentence for each thing that is wrong: a damaged file, parts of a bill that do not add up, an order
/// closed underpaid, or a drawer that differs from the cash which the log says went through it.
std::vector<std::string> faults_in_books(db::Connection& db);

/// The first read table that differs between two databases, with the first row that does.
std::optional<std::string> first_difference(db::Connection& one, db::Connection& other);

}  // namespace tessaron::test
