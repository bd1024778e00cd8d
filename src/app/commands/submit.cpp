#include "model/submit.h"

#include "app/command.h"
#include "engine/engine.h"

namespace tessaron::app {
namespace {

Result<SubmitOutcome> submit_command(Call& call, Command command) {
  auto execution =
      TRY(call.on_master([&](engine::Engine& engine) { return engine.execute(std::move(command)); }));
  return SubmitOutcome{.events = std::move(execution.events), .duplicate = execution.duplicate};
}
COMMAND(submit_command, "command",
        "Runs one domain command. An id that has run before answers its first events again.");

}  // namespace
}  // namespace tessaron::app
