#pragma once

#include "json/record.h"

namespace tessaron {

struct KioskPauseView {
  RECORD(KioskPauseView, "Whether the kiosks are paused, and who last said so.");
  FIELD(bool, paused);
  FIELD(std::optional<std::string>, reason);
  FIELD(std::string, changed_by_staff_id);
  FIELD(std::string, changed_at);
};

}  // namespace tessaron
