#pragma once

#include "db/connection.h"
#include "model/daily_close.h"

namespace tessaron::queries {

/// The day summary's money figures, with the payments, the Z reports and the currency of the date.
Result<DailyCloseView> daily_close_view(db::Connection& db, std::string_view business_date);

}  // namespace tessaron::queries
