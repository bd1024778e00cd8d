/*
 * Records the master's start as an event through the engine, but writes a device's stated model
 * straight to the registry table, outside the event log.
 */
#include "engine/devices.h"

#include "base/text.h"
#include "base/version.h"
#include "model/device.h"

namespace tessaron::engine {
namespace {

constexpr std::size_t max_model_chars = 80;

}  // namespace

Result<> record_device_started(Engine& engine) {
  const DeviceStartedPayload started{
      .device_id = engine.master_device_id(), .role = "master", .app_version = std::string(app_version())};
  TRY(engine.change(system_actor, [&](db::Connection&) { return drafts(no_order, started); }));
  return {};
}

void record_device_model(Engine& engine, std::string_view device_id,
                         const std::optional<std::string>& model) {
  // A missing or blank model leaves the stored one as it is.
  const auto stated = non_blank(model);
  if (!stated) return;
  // `IS NOT` also compares with null, so a first model is written, while an unchanged one touches
  // no row.
  const auto stored =
      engine.lock().db().run("UPDATE device_registry SET model = ?2 WHERE id = ?1 AND model IS NOT ?2",
                             device_id, first_chars(*stated, max_model_chars));
  if (!stored) log::warn("could not record {}'s model: {}", device_id, stored.error().message);
}

}  // namespace tessaron::engine
