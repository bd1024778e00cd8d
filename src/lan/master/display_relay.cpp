/*
 * Keeps the latest focus and the latest showing report of each device, both in memory under one
 * mutex. A new focus also goes to the feed at once, while showing reports wait to be listed and
 * count only while recent.
 */
#include "lan/master/display_relay.h"

namespace tessaron::lan {
namespace {

constexpr std::chrono::seconds claim_lifetime{15};

}  // namespace

void DisplayRelay::store_display_focus(const DisplayFocus& focus) {
  // Published under the lock, so that the last focus heard is also the one that is kept.
  const std::lock_guard lock(mutex_);
  // A focus without an order is stored too, replacing the former one.
  focus_[focus.device_id] = focus.order_id;
  focus_feed_.publish(focus);
}

std::optional<std::string> DisplayRelay::read_display_focus(const std::string& device_id) {
  const std::lock_guard lock(mutex_);
  const auto entry = focus_.find(device_id);
  // A device never heard of and one whose focus holds no order both give nullopt.
  return entry == focus_.end() ? std::nullopt : entry->second;
}

void DisplayRelay::store_display_showing(const std::string& device_id, const DisplayShowingBody& report) {
  const std::lock_guard lock(mutex_);
  if (!report.order_id) {
    claims_.erase(device_id);
    return;
  }
  DisplayShowing showing{.device_id = device_id, .order_id = *report.order_id};
  if (report.viewport_w && report.viewport_h) {
    showing.viewport_w = report.viewport_w;
    showing.viewport_h = report.viewport_h;
  }
  // Replaces the whole claim, so a viewport from an earlier report does not linger, and restarts
  // its lifetime.
  claims_[device_id] = {.showing = std::move(showing), .reported_at = Steady::now()};
}

std::vector<DisplayShowing> DisplayRelay::list_showing_displays(Steady::time_point now) {
  const std::lock_guard lock(mutex_);
  std::vector<DisplayShowing> fresh;
  for (const auto& [device_id, claim] : claims_) {
    // An age of exactly 15 seconds is already too old. Stale claims are passed over, not erased.
    if (now - claim.reported_at < claim_lifetime) fresh.push_back(claim.showing);
  }
  return fresh;
}

}  // namespace tessaron::lan
