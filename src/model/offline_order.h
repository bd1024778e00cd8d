/*
 * Shapes what the UI shows of a buffered order: its lines with their amounts, one status for all
 * its commands, and the error texts. The order goes by a local id.
 */
#pragma once

#include "json/record.h"

/// Orders that a terminal took while its master was out of reach.
namespace tessaron {

enum class OfflineStatus { Pending, Replayed, Rejected };
WIRE_NAMES(OfflineStatus, "pending", "replayed", "rejected");

struct OfflineItemView {
  RECORD(OfflineItemView);
  FIELD(std::string, name);
  FIELD(i64, qty);
  FIELD(i64, unit_price_minor);
  FIELD(i64, line_total_minor);
};

struct OfflineOrderView {
  RECORD(OfflineOrderView, "One buffered order as the UI shows it while offline / queued.");
  FIELD(std::string, local_order_id);
  FIELD(std::optional<std::string>, table_id);
  FIELD(std::optional<std::string>, tab_name);
  FIELD(std::vector<OfflineItemView>, items);
  FIELD(bool, sent_to_kitchen);
  // One command rejected marks the whole order, even where its other commands were replayed.
  FIELD(OfflineStatus, status, "pending | replayed | rejected (worst status among its commands)");
  FIELD(std::vector<std::string>, errors);
};

}  // namespace tessaron
