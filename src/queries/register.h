#pragma once

#include "db/connection.h"
#include "model/register_view.h"

/// Register sessions as the till shows and prints them.
namespace tessaron::queries {

/// The open session with its live figures; none while the register is closed.
Result<std::optional<RegisterView>> open_register_view(db::Connection& db);

/// Any session. A closed one shows the expected cash and grand totals that its closer signed for.
Result<std::optional<RegisterView>> register_session_row(db::Connection& db, std::string_view session_id);

/// Sessions, newest first: at least one, and of one business date if that is given.
Result<std::vector<RegisterSessionRow>> register_book(db::Connection& db, i64 limit,
                                                      const std::optional<std::string>& business_date);

}  // namespace tessaron::queries
