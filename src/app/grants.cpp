#include "app/grants.h"

#include <algorithm>

#include "model/window.h"

namespace tessaron::app {
namespace {

constexpr std::string_view kWindows[] = {
    kMainWindow, "kds", "display-order", "display-pickup", "display-cameras", kKioskPreviewWindow,
};

/// Each admits any path below it. The closing slash keeps a longer host name from matching.
constexpr std::string_view kSites[] = {
    "https://managers.glovoapp.com/",
    "https://account.tessaron.example/",
    "https://account.staging.tessaron.example/",
    "http://localhost:8787/",
    "http://127.0.0.1:8787/",
};

}  // namespace

bool is_granted_window(std::string_view label) {
  return std::ranges::count(kWindows, label) > 0;
}

bool is_granted_url(std::string_view url) {
  return std::ranges::any_of(kSites, [url](std::string_view site) {
    return url.starts_with(site) || url == site.substr(0, site.size() - 1);
  });
}

}  // namespace tessaron::app
