#pragma once

#include <span>

#include "engine/core/engine.h"

/// What an old master accepted alone after another device took its place. It is never merged: people read it
/// and key in again what still matters.
namespace tessaron::lan {

/// The rest of that epoch in this device's own log.
Result<engine::Events> events_after_cursor(db::Connection& db, engine::LogPosition cursor);

/// The events order by order, in plain words. A payload that does not read as expected is shown as far as it
/// does.
std::string unsynced_orders_report(std::span<const Event> events, engine::LogPosition cursor);

}  // namespace tessaron::lan
