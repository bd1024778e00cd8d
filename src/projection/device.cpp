#include "model/device.h"

#include "projection/projector.h"

namespace tessaron::projection {

/// The registry is reference data, so its events are only a record of what happened to it.
Projectors device_projectors() {
  return {
      log_only<DeviceStartedPayload>(),
      log_only<DeviceIdentityPayload>(device_paired_type),
      log_only<DeviceRenamedPayload>(),
      log_only<DeviceIdentityPayload>(device_revoked_type),
      log_only<DeviceIdentityPayload>(device_forgotten_type),
      log_only<WithheldPayload>(),
  };
}

}  // namespace tessaron::projection
