/*
 * Describes the result of submitting a domain command: its events, whether they come from an
 * earlier run, and the local id if it was buffered.
 */
#pragma once

#include "model/envelope.h"

namespace tessaron {

struct SubmitOutcome {
  RECORD(SubmitOutcome, "What a domain command came to.");
  FIELD(std::vector<Event>, events);
  FIELD(bool, duplicate, "The command id had run before; `events` are those of that first run.");
  FIELD(std::optional<std::string>, buffered_local_order_id,
        "Set when the master was out of reach and the command waits on this terminal.");
};

}  // namespace tessaron
