#pragma once

#include <string>
#include <string_view>

namespace tessaron::db {

/// The pattern under which `LIKE ? ESCAPE '\'` finds this very text anywhere in a column.
std::string containing(std::string_view text);

}  // namespace tessaron::db
