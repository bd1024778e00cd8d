/*
 * Registers the configuration, staff and catalog updates as log only, with no handler here.
 */
#include "model/reference.h"

#include "projection/projector.h"

namespace tessaron::projection {

Projectors reference_projectors() {
  return {
      log_only<ConfigUpdatedPayload>(),
      log_only<StaffUpdatedPayload>(),
      log_only<CatalogUpdatedPayload>(),
  };
}

}  // namespace tessaron::projection
