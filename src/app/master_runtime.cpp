/*
 * Opens the venue database as an engine and builds the master's role around it. The role passes
 * the engine's events and the displays' focus and scroll on to the windows, while presence works
 * on the same hub. A failed open returns before any of this exists.
 */
#include "app/master_runtime.h"

#include "app/application.h"
#include "app/device_database.h"
#include "app/device_profile.h"
#include "app/display_events.h"
#include "base/log.h"
#include "engine/admin/devices.h"
#include "lan/replica/offline_replay.h"
#include "media/film_store.h"
#include "media/image_cache.h"
#include "platform/host.h"

namespace tessaron::app {
namespace {

// The callback keeps the shell by reference and the event name as a view, so both must outlive the
// subscription.
template <class Item>
engine::Subscription forward(engine::Feed<Item>& feed, Shell& shell, std::string_view event) {
  return feed.subscribe([&shell, event](const Item& item) { shell.emit(event, item); });
}

}  // namespace

// The parameter is moved from in the first initializer, so the later ones go through engine_.
// Training is looked up at each call, not fixed at construction.
MasterRuntime::MasterRuntime(Application& application, std::shared_ptr<engine::Engine> engine)
    : engine_(std::move(engine)),
      hub_{.engine = *engine_, .film_store = media::film_folder(application.data_directory())},
      feeds_to_windows_{forward(engine_->events(), application.shell(), log_event_name),
                        forward(hub_.displays.focus_feed(), application.shell(), display_focus_event_name),
                        forward(hub_.displays.scroll_feed(), application.shell(), display_scroll_event_name)},
      presence_(hub_, application.data_directory(),
                [&application] { return is_in_training(application.data_directory()); }) {}

Result<std::unique_ptr<RuntimeRole>> start_master_runtime(Application& application,
                                                          const std::string& db_file) {
  const auto file = application.data_directory() / db_file;
  record_migration_backup(application, file);
  const auto engine = TRY(engine::Engine::open(
      file, application.clock(), engine::all_routes(),
      application.tallies_beside() ? engine::Engine::Tallying::Beside : engine::Engine::Tallying::ByCaller));
  engine->write_unlogged([&](db::Connection& db) {
    stamp_database(application, db);
    media::retry_missing_thumbnails(db);
  });
  // Built before the start is recorded and the offline work replayed, so that the windows' feeds
  // are already subscribed when those reach the engine.
  auto master = std::make_unique<MasterRuntime>(application, engine);

  // A start that cannot be recorded is logged and does not keep the master from running.
  if (const auto recorded = engine::record_device_started(*engine); !recorded) {
    log::warn("could not record startup in the log: {}", recorded.error().describe());
  }
  lan::replay_into_own_engine(*engine);
  // Presence starts only once the replay has returned.
  master->presence().start();
  application.shell().emit(status_event_name, master->link_status());
  engine::record_device_model(*engine, engine->master_device_id(), platform::computer_name());
  return master;
}

}  // namespace tessaron::app
