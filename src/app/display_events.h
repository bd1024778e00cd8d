#pragma once

#include <string_view>

namespace tessaron::app {

/// Carries a `DisplayFocus` of any terminal of the venue.
inline constexpr std::string_view display_focus_event_name = "tessaron://display-focus";

/// Carries a `DisplayScroll` of any terminal of the venue.
inline constexpr std::string_view display_scroll_event_name = "tessaron://display-scroll";

/// Carries an `UpdateRequest` of the master's, on a replica only: the master's own windows are not asked.
inline constexpr std::string_view update_requested_event_name = "tessaron://update-requested";

}  // namespace tessaron::app
