#pragma once

#include "db/connection.h"
#include "model/kiosk_settings.h"

namespace tessaron::config {

/// The order kinds that a stored JSON array of their names lists, in their own order. None when the text is
/// not such an array or names no kind: such a setting restricts nothing.
std::optional<std::vector<OrderKind>> parse_order_kind_list(const std::optional<std::string>& text);

/// The kinds that the venue sells by hand (`service.manualOrderTypes`); every kind when it says none.
Result<std::vector<OrderKind>> manual_order_types(db::Connection& db);

/// The kiosk's settings, read in one place for the engine's rules, the guest's screen and the settings page.
/// No setting can make it fail: what does not read takes its default, and a bad entry of a list is dropped.
Result<KioskConfig> load_kiosk_config(db::Connection& db);

}  // namespace tessaron::config
