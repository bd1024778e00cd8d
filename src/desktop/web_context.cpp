/*
 * Sets up what the web views share: a context that answers the program's own URI scheme from files
 * linked into the program, and the settings for its pages. A request goes through
 * serve_front_end() to open_embedded_file(), which unpacks the file into memory for WebKit to read
 * as a stream.
 */
#include "desktop/web_context.h"

#include <brotli/decode.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/front_end_files.h"
#include "desktop/desktop_texts.h"
#include "desktop/embedded_files.h"

namespace tessaron::desktop {
namespace {

using platform::GObjectPtr;

constexpr const char* scheme = "tessaron";

/// The ways in which WebKit slows down a page that nobody can see.
constexpr std::string_view throttling_features[] = {
    "HiddenPageDOMTimerThrottling",
    "HiddenPageDOMTimerThrottlingAutoIncreases",
    "PageVisibilityBasedProcessSuppression",
};

void serve_front_end(WebKitURISchemeRequest* request, gpointer) {
  const bool ours = std::string_view(webkit_uri_scheme_request_get_uri(request)).starts_with(front_end_root);
  const auto file = app::front_end_file(webkit_uri_scheme_request_get_path(request));
  const GObjectPtr<GInputStream> content(ours ? open_embedded_file(file) : nullptr);
  if (!content) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such file");
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  // The length -1 means unknown: WebKit reads until the stream ends.
  webkit_uri_scheme_request_finish(request, content.get(), -1, app::front_end_media_type(file));
}

void switch_off_throttling(WebKitSettings* settings) {
  g_autoptr(WebKitFeatureList) features = webkit_settings_get_all_features();
  for (gsize index = 0; index < webkit_feature_list_get_length(features); ++index) {
    auto* feature = webkit_feature_list_get(features, index);
    // Features are matched by identifier, so one that the installed WebKit does not have is simply
    // passed over.
    if (std::ranges::count(throttling_features, webkit_feature_get_identifier(feature)) > 0) {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
  }
}

}  // namespace

GInputStream* open_embedded_file(std::string_view path) {
  const auto files = embedded_files();
  const auto file = std::ranges::find(files, path, &EmbeddedFile::path);
  if (file == files.end()) return nullptr;

  // In and out: the decoder takes the buffer's capacity from it and leaves the number of bytes
  // written, which becomes the stream's length.
  auto size = file->plain_size;
  g_autofree auto* plain = static_cast<std::uint8_t*>(g_malloc(size));
  const auto* packed = reinterpret_cast<const std::uint8_t*>(file->brotli.data());
  if (BrotliDecoderDecompress(file->brotli.size(), packed, &size, plain) != BROTLI_DECODER_RESULT_SUCCESS) {
    return nullptr;
  }
  // Ownership passes to the stream, which calls g_free at its end. The exchange leaves null
  // behind, so g_autofree does not free the same buffer on return.
  return g_memory_input_stream_new_from_data(std::exchange(plain, nullptr), static_cast<gssize>(size),
                                             g_free);
}

GObjectPtr<WebKitWebContext> make_web_context(const std::filesystem::path& storage_directory) {
  const auto cache_directory = storage_directory / "cache";
  const GObjectPtr<WebKitWebsiteDataManager> storage(
      webkit_website_data_manager_new("base-data-directory", storage_directory.c_str(),
                                      "base-cache-directory", cache_directory.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(storage.get()));

  webkit_web_context_register_uri_scheme(context.get(), scheme, serve_front_end, nullptr, nullptr);
  // Pages get some interfaces, the camera among them, only in a secure context, which a custom
  // scheme is not by itself.
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context.get()), scheme);

  const auto languages = user_language_tags();
  // The array borrows its pointers from `languages` and must end with null. With no languages the
  // call is left out and WebKit keeps its own choice.
  if (!languages.empty()) {
    std::vector<const char*> names;
    for (const auto& language : languages) names.push_back(language.c_str());
    names.push_back(nullptr);
    webkit_web_context_set_preferred_languages(context.get(), names.data());
  }
  return context;
}

GObjectPtr<WebKitSettings> make_web_settings() {
  GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_media_playback_requires_user_gesture(settings.get(), FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
  // The camera reads barcodes; the window grants it to the front end's own page alone.
  webkit_settings_set_enable_media_stream(settings.get(), TRUE);
  // A page that is navigated away from is dropped, not kept suspended in memory for going back.
  webkit_settings_set_enable_page_cache(settings.get(), FALSE);
  switch_off_throttling(settings.get());
  return settings;
}

}  // namespace tessaron::desktop
