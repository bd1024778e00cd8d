#pragma once

#include "engine/core/engine.h"

/// The master's registry of the venue's devices.
namespace tessaron::engine {

/// Logs that the master has started, with the version of this build.
Result<> record_device_started(Engine& engine);

/// The active device that a bearer token belongs to, if any.
Result<std::optional<Caller>> device_for_token(Engine& engine, std::string_view token);

/// Whom an active assistant reads for; none when it is bound to nobody.
Result<std::optional<std::string>> agent_device_staff(Engine& engine, std::string_view device_id);

/// Notes that the device's token has just been accepted. The stamp reaches the table within a second.
void record_device_seen(Engine& engine, std::string_view device_id);

Result<> rename_device_record(Engine& engine, const std::string& device_id, std::string_view name);

/// The token dies at once; the row stays, to be seen.
Result<> revoke_device_record(Engine& engine, const std::string& device_id);

/// Deletes the row of a revoked device.
Result<> delete_forgotten_device(Engine& engine, const std::string& device_id);

/// Notes the build that a device says it runs. Only a courtesy to the devices screen, so it never fails.
void record_device_version(Engine& engine, std::string_view device_id,
                           const std::optional<std::string>& app_version);

/// Notes what machine a device says it is. It never fails either.
void record_device_model(Engine& engine, std::string_view device_id, const std::optional<std::string>& model);

}  // namespace tessaron::engine
