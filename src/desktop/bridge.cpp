#include "desktop/bridge.h"

#include "base/crypto.h"
#include "base/encoding.h"
#include "desktop/web_context.h"
#include "desktop/window_thread.h"

namespace tessaron::desktop {
namespace {

using platform::GObjectPtr;

constexpr const char* handler_name = "tessaron";
constexpr std::size_t key_bytes = 16;

/// A message is one line of JSON, so a whole burst crosses in one call.
constexpr const char* deliver_script =
    R"(for (const line of lines.split("\n")) if (line) window.tessaronEmit?.(line);)";

/// The whole text, so that a name with a NUL in it stays a name that no command has.
std::string text_property(JSCValue* object, const char* name) {
  if (!jsc_value_is_object(object)) return "";
  const GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!jsc_value_is_string(value.get())) return "";
  g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value.get());
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  return {data ? data : "", data ? size : 0};
}

/// Resolves the page's promise. The result may be called on any thread, and has to be called once.
std::function<void(std::string)> resolver(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  webkit_script_message_reply_ref(reply);
  return [context, reply](std::string envelope) {
    post_to_window_thread([context, reply, envelope = std::move(envelope)] {
      const GObjectPtr<JSCContext> owned_context(context);
      const GObjectPtr<JSCValue> value(jsc_value_new_string(context, envelope.c_str()));
      webkit_script_message_reply_return_value(reply, value.get());
      webkit_script_message_reply_unref(reply);
    });
  };
}

}  // namespace

Bridge::Bridge(WebKitWebView* view, std::string window_label, Invoke invoke)
    : view_(view),
      window_label_(std::move(window_label)),
      invoke_(std::move(invoke)),
      key_(hex(random_bytes(key_bytes))) {
  auto* content = webkit_web_view_get_user_content_manager(view_);
  const auto source = fmt::format(R"(window.tessaronKey = "{}";)", key_);
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);

  g_signal_connect(content, "script-message-with-reply-received::tessaron", G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler_name, nullptr);
}

Bridge::~Bridge() {
  auto* content = webkit_web_view_get_user_content_manager(view_);
  webkit_user_content_manager_unregister_script_message_handler(content, handler_name);
  g_signal_handlers_disconnect_by_data(content, this);
}

void Bridge::emit(const std::deque<std::string>& messages) {
  if (!shows_front_end()) return;

  std::string lines;
  for (const auto& message : messages) lines += message + '\n';
  webkit_web_view_call_async_javascript_function(view_, deliver_script, -1,
                                                 g_variant_new_parsed("{'lines': <%s>}", lines.c_str()),
                                                 nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            Bridge* self) {
  if (!self->shows_front_end() || !secrets_equal(text_property(message, "key"), self->key_)) {
    webkit_script_message_reply_return_error_message(reply,
                                                     "only the application's own page may invoke commands");
    return TRUE;
  }
  self->invoke_({.command = text_property(message, "command"),
                 .arguments = text_property(message, "args"),
                 .window = self->window_label_,
                 .answer = resolver(message, reply)});
  return TRUE;
}

bool Bridge::shows_front_end() const {
  const char* address = webkit_web_view_get_uri(view_);
  return address && std::string_view(address).starts_with(front_end_root);
}

}  // namespace tessaron::desktop
