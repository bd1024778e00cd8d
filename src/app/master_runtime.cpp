#include "app/master_runtime.h"

#include "app/application.h"
#include "base/log.h"
#include "engine/devices.h"
#include "media/image_cache.h"
#include "platform/host.h"

namespace tessaron::app {

MasterRuntime::MasterRuntime(Application& application, std::shared_ptr<engine::Engine> engine)
    : engine_(std::move(engine)) {
  auto& shell = application.shell();
  events_to_windows_ =
      engine_->events().subscribe([&shell](const Event& event) { shell.emit(log_event_name, event); });
}

Result<std::unique_ptr<Role>> start_master_runtime(Application& application, const std::string& db_file) {
  const auto engine = TRY(engine::Engine::open(application.data_directory() / db_file, application.clock()));
  media::retry_missing_thumbnails(engine->lock().db());
  auto master = std::make_unique<MasterRuntime>(application, engine);

  if (const auto recorded = engine::record_device_started(*engine); !recorded) {
    log::warn("could not record startup in the log: {}", recorded.error().describe());
  }
  application.shell().emit(status_event_name, master->link_status());
  engine::record_device_model(*engine, engine->master_device_id(), platform::computer_name());
  return master;
}

}  // namespace tessaron::app
