/*
 * Defines two pairs of command and event that bracket a device's time in training. The start is
 * recorded before the device switches over and the end only after it has returned, so both marks
 * fall outside the spell itself.
 */
#pragma once

#include "json/record.h"

/// The marks that a device's spell in training leaves in the real venue's log.
namespace tessaron {

struct TrainingStartPayload {
  static constexpr std::string_view type = "training.start";
  RECORD(TrainingStartPayload, "Takes this device into training.");
};

struct TrainingStartedPayload {
  static constexpr std::string_view type = "training.started";
  RECORD(TrainingStartedPayload, "A device is about to enter training.");
  FIELD(std::string, device_id);
  FIELD(std::string, started_by_staff_id);
};

// Carries both times because the spell is already over when this is sent.
struct TrainingEndPayload {
  static constexpr std::string_view type = "training.end";
  RECORD(TrainingEndPayload, "Reports a finished spell, once the device is back in its real venue.");
  FIELD(std::string, started_at);
  FIELD(std::string, ended_at);
};

struct TrainingEndedPayload {
  static constexpr std::string_view type = "training.ended";
  RECORD(TrainingEndedPayload, "A finished spell, as the device reported it.");
  FIELD(std::string, device_id);
  FIELD(std::string, started_at);
  FIELD(std::string, ended_at);
};

}  // namespace tessaron
