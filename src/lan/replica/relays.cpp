/*
 * Callers leave notices in a queue under the mutex, and one thread takes them out and sends them,
 * so no caller waits for the network. A notice that fails is logged and not tried again.
 */
#include "lan/replica/relays.h"

namespace tessaron::lan {

Relays::Relays(MasterClient& client)
    : sender_([this, &client](std::stop_token stop) {
        while (const auto notice = next(stop)) {
          const auto told = client.tell(notice->path, notice->body);
          if (!told) log::debug("{}: {}", notice->complaint, told.error().message);
        }
      }) {}

void Relays::relay_presence(const std::optional<std::string>& staff_id) {
  {
    // This lock must end before `post`, which takes the same non-recursive mutex.
    const std::lock_guard lock(mutex_);
    staff_id_ = staff_id;
  }
  post({"/v1/presence", json::to_text(PresenceBody{staff_id}),
        "presence not reported (LAN?) — the next hello carries it"});
}

void Relays::relay_display_focus(const std::optional<std::string>& order_id) {
  post({"/v1/display-focus", json::to_text(DisplayFocusBody{order_id}), "display focus not relayed (LAN?)"});
}

void Relays::relay_display_scroll(double top) {
  post({"/v1/display-scroll", json::to_text(DisplayScrollBody{top}), "display scroll not relayed (LAN?)"});
}

void Relays::relay_display_showing(DisplayShowingBody report) {
  if (!report.viewport_w || !report.viewport_h) report.viewport_w = report.viewport_h = std::nullopt;
  post({"/v1/display-showing", json::to_text(report), "display showing not reported (LAN?)"});
}

std::optional<std::string> Relays::present_staff_id() const {
  const std::lock_guard lock(mutex_);
  return staff_id_;
}

void Relays::post(Notice notice) {
  const std::lock_guard lock(mutex_);
  // The newer notice goes to the back: with presence and focus waiting, a new presence leaves
  // focus first.
  std::erase_if(waiting_, [&](const Notice& older) { return older.path == notice.path; });
  waiting_.push_back(std::move(notice));
  posted_.notify_one();
}

std::optional<Relays::Notice> Relays::next(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // After a stop request the wait still answers true while notices remain, so the queue is emptied
  // before the thread ends.
  if (!posted_.wait(lock, stop, [&] { return !waiting_.empty(); })) return std::nullopt;
  auto notice = std::move(waiting_.front());
  waiting_.pop_front();
  return notice;
}

}  // namespace tessaron::lan
