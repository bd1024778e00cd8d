#pragma once

#include <optional>
#include <string>

#include "json/record.h"
#include "model/permission.h"

namespace tessaron::projection::stored {

/// The columns of a row whose act a second person may have had to agree to: why, who did it, who agreed,
/// and under which permission. Discounts, comps, voids, write-offs and refunds each hold them, flattened.
struct Approved {
  RECORD(Approved);
  FIELD(std::string, reason);
  FIELD(std::string, staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
  FIELD(std::optional<std::string>, approved_permission);
};

/// Who did it, and the permission under which a second person agreed, when one did. The reason and the
/// approver come with the row's fill, under their own names.
template <class Row>
void approve(Row& row, const std::string& staff_id, Permission permission) {
  row.approval.staff_id = staff_id;
  if (row.approval.approved_by_staff_id)
    row.approval.approved_permission = std::string(json::wire_name(permission));
}

}  // namespace tessaron::projection::stored
