#include "model/training.h"

#include "engine/core/approvals.h"
#include "engine/core/handler.h"

namespace tessaron::engine {
namespace {

Result<Drafts> start_training(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::TrainingStart));
  return drafts(no_order, TrainingStartedPayload{.device_id = command.device_id,
                                                 .started_by_staff_id = command.staff_id});
}

/// Asks for no permission: the spell is over, and the log should say so whoever reports it.
Result<Drafts> end_training(const Context&, const Command& command) {
  const auto span = TRY(decode<TrainingEndPayload>(command));
  return drafts(no_order, TrainingEndedPayload{.device_id = command.device_id,
                                               .started_at = span.started_at,
                                               .ended_at = span.ended_at});
}

}  // namespace

Routes training_routes() {
  return {route<TrainingStartPayload>(start_training), route<TrainingEndPayload>(end_training)};
}

}  // namespace tessaron::engine
