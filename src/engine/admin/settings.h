#pragma once

#include "config/settings.h"
#include "engine/core/engine.h"

/// The only writer of the venue's settings. It writes what differs and tells of it in one "config.updated".
namespace tessaron::engine {

/// For the back office's pull and the settings pages. Refuses the keys that decide who may do what.
Result<Events> write_venue_config_as_system(Engine& engine, const config::SettingEntries& entries);

/// For a manager whom the caller has checked. Refuses only the keys that have an editor of their own.
Result<Events> write_venue_config_as_staff(Engine& engine, std::string_view staff_id,
                                           const config::SettingEntries& entries);

/// For those editors, inside `Engine::change`: no key is refused, but the module switches must stay
/// consistent.
Result<Drafts> store_settings(db::Connection& db, const config::SettingEntries& entries);

}  // namespace tessaron::engine
