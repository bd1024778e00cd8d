/*
 * Holds the messages that pause and resume the kiosks and the view that tells the current state.
 * Each command leads to an event of its own type, and the event adds the staff member who gave it.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct KioskPausePayload {
  static constexpr std::string_view type = "kiosk.pause";
  RECORD(KioskPausePayload, sparse, "Stops every kiosk from starting new orders.");
  FIELD(std::optional<std::string>, reason);
};

struct KioskResumePayload {
  static constexpr std::string_view type = "kiosk.resume";
  RECORD(KioskResumePayload, "Lets every kiosk start new orders again.");
};

/// The counter paused or resumed every kiosk. Both events have this one shape, and each its own type.
template <json::Name event_type>
struct KioskPauseChange {
  // The text is a template argument, so the two aliases below are distinct C++ types with
  // identical fields.
  static constexpr std::string_view type = event_type.text;
  RECORD(KioskPauseChange, sparse, named("KioskPauseChangedPayload"),
         "Of \"kiosk.paused\" and \"kiosk.resumed\".");
  FIELD(std::optional<std::string>, reason);
  FIELD(std::string, by_staff_id);
};

using KioskPausedPayload = KioskPauseChange<"kiosk.paused">;
using KioskResumedPayload = KioskPauseChange<"kiosk.resumed">;

struct KioskPauseView {
  RECORD(KioskPauseView, "Whether the kiosks are paused, and who last said so.");
  FIELD(bool, paused);
  // This record is not sparse, so a missing reason is written as null.
  FIELD(std::optional<std::string>, reason);
  FIELD(std::string, changed_by_staff_id);
  FIELD(std::string, changed_at);
};

}  // namespace tessaron
