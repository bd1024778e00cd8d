#pragma once

#include "model/envelope.h"

namespace tessaron {

/// What the front end is told of a failure whose cause belongs in the log.
inline constexpr const char* internal_error_text = "internal error";

struct RejectedFailure {
  RECORD(RejectedFailure, "The rules refused, and nothing changed. The operator is shown the reason.");
  FIELD(Rejection, rejection);
};

struct InternalFailure {
  RECORD(InternalFailure, "Any other failure. Its cause is logged; the operator sees a short sentence.");
  FIELD(std::string, message);
};

/// The error value of a named command.
struct CommandFailure : std::variant<RejectedFailure, InternalFailure> {
  TAGGED_UNION(CommandFailure, "kind", "rejected", "internal");
};

}  // namespace tessaron
