#pragma once

#include <optional>
#include <string>

namespace tessaron::projection::stored {

/// The permission under which a second person agreed, when one did.
inline std::optional<std::string> approved_under(const std::optional<std::string>& approver,
                                                 std::string_view permission) {
  if (!approver) return std::nullopt;
  return std::string(permission);
}

}  // namespace tessaron::projection::stored
