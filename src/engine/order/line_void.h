#pragma once

#include "base/ids.h"
#include "model/line.h"

namespace tessaron::engine {

/// The event that voids one live line, whether alone or with its whole order. `line` has an id, a status and
/// a total; `request` the reason and whether the kitchen had made it, which counts only for a fired line.
ItemVoidedPayload line_voided(const auto& line, const auto& request, const std::string& staff_id,
                              const std::optional<std::string>& approver) {
  const bool was_fired = line.status == LineStatus::Fired;
  return {
      .void_id = new_id(),
      .order_item_id = line.id,
      .amount_minor = line.line_total_minor,
      .reason = request.reason,
      .was_fired = was_fired,
      .voided_by_staff_id = staff_id,
      .approved_by_staff_id = approver,
      .made = was_fired && request.made.value_or(false),
  };
}

}  // namespace tessaron::engine
