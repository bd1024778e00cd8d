#include "app/grants.h"

#include <algorithm>

#include "model/window.h"

namespace tessaron::app {
namespace {

constexpr std::string_view granted_windows[] = {
    main_window, "kds", "display-order", "display-pickup", "display-cameras", kiosk_preview_window,
};

/// Each admits any path below it. The closing slash keeps a longer host name from matching.
constexpr std::string_view granted_sites[] = {
    "https://managers.glovoapp.com/",
    "https://account.tessaron.example/",
    "https://account.staging.tessaron.example/",
    "http://localhost:8787/",
    "http://127.0.0.1:8787/",
};

}  // namespace

bool is_granted_window(std::string_view label) {
  return std::ranges::count(granted_windows, label) > 0;
}

bool is_granted_url(std::string_view url) {
  return std::ranges::any_of(granted_sites, [url](std::string_view site) {
    return url.starts_with(site) || url == site.substr(0, site.size() - 1);
  });
}

}  // namespace tessaron::app
