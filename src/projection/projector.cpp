/*
 * Decodes payloads and words the failures so that they name the event by type, epoch and seq.
 */
#include "projection/projector.h"

namespace tessaron::projection::detail {

// `target` must point to an object of the type that `type` describes: `void*` lets no compiler
// check it.
Result<> read_payload(const Event& event, const json::Type& type, void* target) {
  const auto read = json::read_value(type, target, event.payload);
  if (read) return {};
  return projection_error("bad payload for {} (epoch {}, seq {}): {}", event.type, event.epoch, event.seq,
                          read.error().message);
}

Failure missing_order_id(const Event& event) {
  return projection_error("{} (epoch {}, seq {}) has no orderId", event.type, event.epoch, event.seq);
}

}  // namespace tessaron::projection::detail
