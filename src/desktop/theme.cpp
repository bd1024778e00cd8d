/*
 * Decides between the light and dark look and writes it into GTK's global settings. A theme given
 * to choose() wins; without one, system() combines the desktop's colour scheme with what the
 * toolkit said at construction.
 */
#include "desktop/theme.h"

#include "base/text.h"

namespace tessaron::desktop {
namespace {

constexpr const char* prefer_dark = "gtk-application-prefer-dark-theme";
constexpr const char* desktop_schema = "org.gnome.desktop.interface";
constexpr const char* colour_scheme = "color-scheme";

// Reads the same property that apply() overwrites, so it is asked once, in the constructor; later
// it would return our own choice.
bool toolkit_is_dark() {
  gboolean prefers_dark = FALSE;
  gchar* theme_name = nullptr;
  g_object_get(gtk_settings_get_default(), prefer_dark, &prefers_dark, "gtk-theme-name", &theme_name,
               nullptr);
  return ascii_lower(platform::take_text(theme_name)).ends_with("-dark") || prefers_dark;
}

/// Opening settings whose schema is not installed would end the process.
GSettings* open_desktop_settings() {
  auto* schemas = g_settings_schema_source_get_default();
  g_autoptr(GSettingsSchema) schema =
      schemas ? g_settings_schema_source_lookup(schemas, desktop_schema, TRUE) : nullptr;
  return schema && g_settings_schema_has_key(schema, colour_scheme) ? g_settings_new(desktop_schema)
                                                                    : nullptr;
}

}  // namespace

Theme::Theme() : toolkit_is_dark_(toolkit_is_dark()), desktop_(open_desktop_settings()) {
  if (!desktop_) return;
  g_signal_connect_swapped(desktop_.get(), "changed::color-scheme",
                           G_CALLBACK(+[](Theme* self) { self->apply(); }), this);
}

WindowTheme Theme::system() const {
  const auto scheme =
      desktop_ ? platform::take_text(g_settings_get_string(desktop_.get(), colour_scheme)) : "";
  // Values other than "prefer-dark" leave the decision to the toolkit, so a theme named
  // "Adwaita-dark" still gives Dark.
  return scheme == "prefer-dark" || toolkit_is_dark_ ? WindowTheme::Dark : WindowTheme::Light;
}

void Theme::choose(std::optional<WindowTheme> theme) {
  chosen_ = theme;
  apply();
}

void Theme::apply() {
  // value_or() evaluates system() even when a theme is chosen, so the key is read each time;
  // GSettings reports changes only of keys read since the handler was connected.
  const gboolean dark = chosen_.value_or(system()) == WindowTheme::Dark;
  g_object_set(gtk_settings_get_default(), prefer_dark, dark, nullptr);
}

}  // namespace tessaron::desktop
