/*
 * Turns an error into its text for the log and builds failures. The with_ functions take a refusal
 * by value and hand it back with one more detail, so that their calls can be nested.
 */
#include "base/result.h"

#include <array>

namespace tessaron {

std::string Error::describe() const {
  // Looked up by the enumerator's value, so the names must stand in the order of RejectionCode,
  // and a new code needs its name at the same position.
  static constexpr std::array code_names = {"NotFound", "IllegalState",    "Invariant", "ApprovalRequired",
                                            "Stale",    "Unauthenticated", "Forbidden", "MasterOutdated"};
  switch (kind) {
    case Kind::Rejected: return fmt::format("{}: {}", code_names.at(std::to_underlying(code)), message);
    case Kind::Failed: return message;
    case Kind::Storage: return "storage: " + message;
    case Kind::Projection: return "projection: " + message;
    case Kind::Internal: return "internal: " + message;
  }
  std::unreachable();
}

Failure FailureMaker::operator()(std::string message) const {
  return Failure(Error{.kind = kind, .message = std::move(message), .code = code});
}

Failure with_permission(Failure refusal, std::string permission) {
  refusal.error().permission = std::move(permission);
  return refusal;
}

Failure with_reason(Failure refusal, RefusalReason reason) {
  refusal.error().reason = reason;
  return refusal;
}

}  // namespace tessaron
