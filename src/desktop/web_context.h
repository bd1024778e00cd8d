#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string_view>

#include "platform/glib.h"

namespace tessaron::desktop {

/// The root of the embedded front end: the one origin that all windows share.
inline constexpr std::string_view front_end_root = "tessaron://app/";

/// The web context of all windows. It serves the embedded front end as a secure origin, and keeps that
/// origin's local storage in `storage_directory`.
platform::GObjectPtr<WebKitWebContext> make_web_context(const std::filesystem::path& storage_directory);

/// Settings under which a page keeps its timers running while covered, plays sound unprompted and may ask for
/// the camera.
platform::GObjectPtr<WebKitSettings> make_web_settings();

/// The content of a file of the embedded front end, or null. The caller owns the stream.
GInputStream* open_embedded_file(std::string_view path);

}  // namespace tessaron::desktop
