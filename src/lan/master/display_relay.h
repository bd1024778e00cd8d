#pragma once

#include "engine/core/feed.h"
#include "model/display.h"

namespace tessaron::lan {

/// Carries what tills and their customer displays tell one another. Any thread may use it.
class DisplayRelay {
 public:
  using Steady = std::chrono::steady_clock;

  /// Kept for a display that starts in the middle of an order, and published.
  void store_display_focus(const DisplayFocus& focus);
  std::optional<std::string> read_display_focus(const std::string& device_id);

  void store_display_showing(const std::string& device_id, const DisplayShowingBody& report);

  /// The displays that have reported an order lately. The claim of a window that was killed dies by itself.
  std::vector<DisplayShowing> list_showing_displays(Steady::time_point now = Steady::now());

  engine::Feed<DisplayFocus>& focus_feed() { return focus_feed_; }

  /// Nothing of it is kept: an old position is of no use to a display that connects later.
  engine::Feed<DisplayScroll>& scroll_feed() { return scroll_feed_; }

 private:
  struct Claim {
    DisplayShowing showing;
    Steady::time_point reported_at;
  };

  std::mutex mutex_;
  std::map<std::string, std::optional<std::string>> focus_;
  std::map<std::string, Claim> claims_;
  engine::Feed<DisplayFocus> focus_feed_;
  engine::Feed<DisplayScroll> scroll_feed_;
};

}  // namespace tessaron::lan
