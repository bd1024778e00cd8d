#pragma once

#include "json/record.h"

namespace tessaron {

struct KioskPausePayload {
  static constexpr std::string_view type = "kiosk.pause";
  RECORD(KioskPausePayload, sparse, "Stops every kiosk from starting new orders.");
  FIELD(std::optional<std::string>, reason);
};

struct KioskPauseChangedPayload {
  RECORD(KioskPauseChangedPayload, sparse, "Of \"kiosk.paused\" and \"kiosk.resumed\".");
  FIELD(std::optional<std::string>, reason);
  FIELD(std::string, by_staff_id);
};

struct KioskPauseView {
  RECORD(KioskPauseView, "Whether the kiosks are paused, and who last said so.");
  FIELD(bool, paused);
  FIELD(std::optional<std::string>, reason);
  FIELD(std::string, changed_by_staff_id);
  FIELD(std::string, changed_at);
};

}  // namespace tessaron
