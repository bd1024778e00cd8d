/*
 * Runs each figure's query through Engine::read_latest and carries the result out in a local
 * variable, since the callback itself returns only success or an error.
 */
#include "engine/admin/install_figures.h"

#include "queries/install_figures.h"

namespace tessaron::engine {

Result<Activity> install_activity_now(Engine& engine) {
  Activity activity{};
  TRY(engine.read_latest([&](db::Connection& db) -> Result<> {
    activity = TRY(queries::install_activity(db, engine.clock().now()));
    return {};
  }));
  return activity;
}

Result<Sizes> install_sizes_now(Engine& engine) {
  Sizes sizes{};
  TRY(engine.read_latest([&](db::Connection& db) -> Result<> {
    sizes = TRY(queries::count_install_sizes(db));
    return {};
  }));
  return sizes;
}

}  // namespace tessaron::engine
