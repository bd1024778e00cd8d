#pragma once

#include <webkit2/webkit2.h>

#include <deque>

#include "app/dispatcher.h"

namespace tessaron::desktop {

/// Carries commands from the page of one web view, and events to it. web/src/native/transport.ts is the other
/// end. It answers only the top frame of the embedded front end. Window thread only.
class Bridge {
 public:
  using Invoke = std::function<void(app::Invocation)>;

  /// `view` has to outlive the bridge.
  Bridge(WebKitWebView* view, std::string window_label, Invoke invoke);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;
  ~Bridge();

  void emit(const std::deque<std::string>& messages);

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             Bridge* self);

  bool shows_front_end() const;

  WebKitWebView* const view_;
  const std::string window_label_;
  const Invoke invoke_;

  /// WebKit offers a message handler to every frame. Only the top frame is told this key.
  const std::string key_;
};

}  // namespace tessaron::desktop
