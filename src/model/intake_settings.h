#pragma once

#include "json/record.h"

/// How orders from delivery platforms are taken in, as the kitchen's screen reads it.
namespace tessaron {

struct IntakeAutoAccept {
  RECORD(IntakeAutoAccept, "Orders that accept themselves.");
  FIELD(std::optional<i64>, prep_time_minutes, lenient, omit_absent,
        "The preparation time promised, which is also a pre-order's lead; 15 when it is not above 0.");
};

struct IntakeChimes {
  RECORD(IntakeChimes, lenient, omit_absent,
         "The sound of each moment of an order waiting for an answer, by chime name.");
  FIELD(std::optional<std::string>, new_order);
  FIELD(std::optional<std::string>, new_store_order);
  FIELD(std::optional<std::string>, pending_reminder);
  FIELD(std::optional<std::string>, overdue_reminder);
};

/// By the bridge's venue id, then by platform: `store` or `restaurant`.
using IntakeListingTypes = json::Map<json::Map<std::string>>;

}  // namespace tessaron
