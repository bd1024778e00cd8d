/*
 * Registers both training events through log_only, with no projector function here.
 */
#include "model/training.h"

#include "projection/projector.h"

namespace tessaron::projection {

Projectors training_projectors() {
  return {log_only<TrainingStartedPayload>(), log_only<TrainingEndedPayload>()};
}

}  // namespace tessaron::projection
