#pragma once

#include "db/connection.h"
#include "model/tender.h"

namespace tessaron::queries {

/// An order's payments in the order they were taken, each with what has been refunded against it.
Result<std::vector<TenderView>> order_tenders(db::Connection& db, std::string_view order_id);

}  // namespace tessaron::queries
