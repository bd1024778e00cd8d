#pragma once

#include <string_view>

namespace tessaron::app {

/// Carries a `DisplayFocus` of any terminal of the venue.
inline constexpr std::string_view display_focus_event_name = "tessaron://display-focus";

/// Carries a `DisplayScroll` of any terminal of the venue.
inline constexpr std::string_view display_scroll_event_name = "tessaron://display-scroll";

}  // namespace tessaron::app
