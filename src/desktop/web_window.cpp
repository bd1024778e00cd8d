/*
 * Builds a top-level GTK window around one web view, loads the front end into it and keeps the
 * view on the front end's own addresses. Signal handlers on the view decide navigation, context
 * menus, camera access and recovery from a crash. Handlers on the frame keep state_ in step with
 * the window, and pass a request to close on to the owner, who ends the window by destroying the
 * object.
 */
#include "desktop/web_window.h"

#include "base/log.h"
#include "desktop/web_context.h"

namespace tessaron::desktop {
namespace {

using platform::GObjectPtr;

/// Keeps a page that brings its process down at once from being reloaded in a tight loop.
constexpr guint reload_delay_ms = 1000;

/// Besides the front end itself, its frames may show what it made: a rendered e-mail, a PDF.
bool is_own_content(std::string_view address) {
  if (address.starts_with("blob:")) address.remove_prefix(std::string_view("blob:").size());
  return address.starts_with(front_end_root) || address == "about:blank" || address == "about:srcdoc";
}

gboolean confine_navigation(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  // A response decision is not a navigation decision, so the cast below would not hold for it.
  // FALSE leaves it to WebKit.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;

  auto* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Only navigation within the view can pass. A request for a new window falls through and is
  // ignored, even for the front end's own address.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_own_content(address)) return FALSE;

  webkit_policy_decision_ignore(decision);
  return TRUE;
}

/// A browser's menu ("Back", "Reload") has no place on a till, but cut and paste do.
gboolean hide_menu_outside_fields(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult* target) {
  // TRUE keeps the menu from showing, so it appears only over editable content.
  return !webkit_hit_test_result_context_is_editable(target);
}

/// The camera is for the front end's own page, which reads barcodes with it. Nothing else may have it, and
/// nobody the microphone or the screen. Requests of any other kind get WebKit's own answer, which is no.
gboolean grant_camera_to_own_page(WebKitWebView* view, WebKitPermissionRequest* request) {
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return FALSE;
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  const char* page = webkit_web_view_get_uri(view);
  // A request is answered as a whole: one for camera and microphone together is denied, not
  // narrowed to the camera.
  const bool camera_alone = webkit_user_media_permission_is_for_video_device(media) &&
                            !webkit_user_media_permission_is_for_audio_device(media) &&
                            !webkit_user_media_permission_is_for_display_device(media);
  if (camera_alone && page && std::string_view(page).starts_with(front_end_root)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

void reload_after_crash(WebKitWebView* view, WebKitWebProcessTerminationReason reason) {
  log::error("a window's web process ended (reason {}); reloading", std::to_underlying(reason));
  const auto reload = [](gpointer view) -> gboolean {
    // A view whose window was destroyed during the delay has no parent any more and is left alone.
    if (gtk_widget_get_parent(GTK_WIDGET(view))) webkit_web_view_reload(WEBKIT_WEB_VIEW(view));
    return G_SOURCE_REMOVE;
  };
  // The timeout holds its own reference to the view, so the pointer stays valid until the callback
  // has run, even if the window goes first. GLib drops the reference along with the source.
  g_timeout_add_full(G_PRIORITY_DEFAULT, reload_delay_ms, reload, g_object_ref(view), g_object_unref);
}

WebKitWebView* make_view(WebKitWebContext* context, const std::optional<std::string>& background) {
  const GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  const GObjectPtr<WebKitWebsitePolicies> policies(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  // The context can be given only at construction. The view takes its own references to the
  // objects passed here, so the local pointers, and the temporary settings, may go afterwards. The
  // view itself is returned floating, for the container to take over.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,                   //
                                            "web-context", context,                 //
                                            "settings", make_web_settings().get(),  //
                                            "user-content-manager", content.get(),  //
                                            "website-policies", policies.get(),     //
                                            "is-controlled-by-automation",
                                            webkit_web_context_is_automation_allowed(context), nullptr));

  // A colour that does not parse leaves the view's default background.
  if (GdkRGBA colour; background && gdk_rgba_parse(&colour, background->c_str())) {
    webkit_web_view_set_background_color(view, &colour);
  }
  g_signal_connect(view, "decide-policy", G_CALLBACK(confine_navigation), nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(hide_menu_outside_fields), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(reload_after_crash), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(grant_camera_to_own_page), nullptr);
  return view;
}

/// The frame shows for a moment before the web view draws its own background.
void paint_frame(GtkWindow* frame, const std::string& background) {
  const GObjectPtr<GtkCssProvider> style(gtk_css_provider_new());
  const auto rule = fmt::format("window {{ background-color: {}; }}", background);
  gtk_css_provider_load_from_data(style.get(), rule.c_str(), -1, nullptr);
  // The provider is added to this widget's style context alone, so other windows keep their look.
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(frame)),
                                 GTK_STYLE_PROVIDER(style.get()), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

/// False for a place on a screen that has since been unplugged.
bool is_on_a_monitor(int x, int y) {
  GdkRectangle area{};
  // GDK answers with the nearest monitor even for a point outside them all, hence the intersection
  // below. With one monitor of 1920 by 1080 at the origin, the point (3000, 500) finds that
  // monitor but does not lie on it. Without any monitor the area stays empty and the answer is
  // false.
  auto* nearest = gdk_display_get_monitor_at_point(gdk_display_get_default(), x, y);
  if (nearest) gdk_monitor_get_geometry(nearest, &area);
  const GdkRectangle point{x, y, 1, 1};
  return gdk_rectangle_intersect(&area, &point, nullptr);
}

}  // namespace

WebWindow::WebWindow(WebKitWebContext* context, Options options)
    : frame_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
      view_(make_view(context, options.background)),
      bridge_(std::in_place, view_, options.request.label, std::move(options.invoke)),
      state_(options.state),
      close_requested_(std::move(options.close_requested)) {
  // The saved geometry is applied before the handlers are connected and before the window is
  // shown, so it opens in its place and later events update a state that is already complete.
  gtk_window_set_title(frame_, options.request.title.c_str());
  gtk_container_add(GTK_CONTAINER(frame_), GTK_WIDGET(view_));
  if (options.background) paint_frame(frame_, *options.background);
  restore_state();
  follow_frame();

  const auto& query = options.request.query;
  const auto address = fmt::format("{}{}{}", front_end_root, query.empty() ? "" : "?", query);
  webkit_web_view_load_uri(view_, address.c_str());
  gtk_widget_show_all(GTK_WIDGET(frame_));
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

WebWindow::~WebWindow() {
  // The order matters: the bridge ends while its view exists, then the handlers are disconnected
  // so that destroying the frame cannot call back into this object. The frame takes the view down
  // with it.
  bridge_.reset();
  g_signal_handlers_disconnect_by_data(frame_, this);
  gtk_widget_destroy(GTK_WIDGET(frame_));
}

void WebWindow::set_fullscreen(bool fullscreen) {
  // Set before the window manager responds, so that configure events on the way into fullscreen
  // already find the flag and note_geometry() keeps the windowed size.
  state_.fullscreen = fullscreen;
  fullscreen ? gtk_window_fullscreen(frame_) : gtk_window_unfullscreen(frame_);
}

void WebWindow::restore_state() {
  // Set even for a maximized or fullscreen window, as the size to go back to.
  gtk_window_set_default_size(frame_, state_.width, state_.height);
  // The window's middle decides. With x 1800 and width 400 the middle is at 2000, off a lone
  // 1920-pixel screen, so the window is not moved and its placement is left to the window manager.
  if (state_.x && state_.y && is_on_a_monitor(*state_.x + state_.width / 2, *state_.y + state_.height / 2)) {
    gtk_window_move(frame_, *state_.x, *state_.y);
  }
  if (state_.maximized) gtk_window_maximize(frame_);
  if (state_.fullscreen) gtk_window_fullscreen(frame_);
}

void WebWindow::follow_frame() {
  const auto on_state = +[](WebWindow* self, GdkEventWindowState* event) -> gboolean {
    // Only flags named in changed_mask are copied; a change of focus, say, leaves both values as
    // they are.
    const auto follow = [event](GdkWindowState flag, bool& value) {
      if (event->changed_mask & flag) value = event->new_window_state & flag;
    };
    follow(GDK_WINDOW_STATE_MAXIMIZED, self->state_.maximized);
    follow(GDK_WINDOW_STATE_FULLSCREEN, self->state_.fullscreen);
    return FALSE;
  };
  const auto on_configure = +[](WebWindow* self) -> gboolean {
    self->note_geometry();
    return FALSE;
  };
  const auto on_delete = +[](WebWindow* self) -> gboolean {
    const auto close = self->close_requested_;  // A copy, since it may destroy the original.
    close();
    // TRUE stops GTK from destroying the frame itself, which the destructor does.
    return TRUE;
  };
  g_signal_connect_swapped(frame_, "window-state-event", G_CALLBACK(on_state), this);
  g_signal_connect_swapped(frame_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect_swapped(frame_, "delete-event", G_CALLBACK(on_delete), this);
}

void WebWindow::note_geometry() {
  // A maximized or fullscreen window reports the screen's measures, which would overwrite the size
  // and place to return to.
  if (state_.maximized || state_.fullscreen) return;
  int width = 0;
  int height = 0;
  gtk_window_get_size(frame_, &width, &height);
  state_.width = static_cast<u16>(width);
  state_.height = static_cast<u16>(height);
  gtk_window_get_position(frame_, &state_.x.emplace(), &state_.y.emplace());
}

}  // namespace tessaron::desktop
