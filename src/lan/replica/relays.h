#pragma once

#include <condition_variable>
#include <deque>
#include <thread>

#include "lan/replica/master_client.h"

namespace tessaron::lan {

/// Tells the master of passing state, once and without anyone waiting for it. Of each kind only the newest
/// is sent, and never ahead of an older one. Any thread may use it.
class Relays {
 public:
  explicit Relays(MasterClient& client);

  void relay_presence(const std::optional<std::string>& staff_id);
  void relay_display_focus(const std::optional<std::string>& order_id);
  void relay_display_scroll(double top);

  /// The viewport travels only when both of its sides are given.
  void relay_display_showing(DisplayShowingBody report);

  /// Who is signed in here, for the link's next hello.
  std::optional<std::string> present_staff_id() const;

 private:
  struct Notice {
    std::string_view path;
    std::string body;
    std::string_view complaint;  ///< Logged when the post fails.
  };

  void post(Notice notice);
  std::optional<Notice> next(std::stop_token stop);

  mutable std::mutex mutex_;
  std::condition_variable_any posted_;
  std::deque<Notice> waiting_;
  std::optional<std::string> staff_id_;
  std::jthread sender_;
};

}  // namespace tessaron::lan
