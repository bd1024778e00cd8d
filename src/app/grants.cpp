/*
 * Compares a window label with one fixed list, exactly and case-sensitively; a label that merely
 * begins like a listed one is refused.
 */
#include "app/grants.h"

#include <algorithm>

#include "model/window.h"

namespace tessaron::app {
namespace {

constexpr std::string_view granted_windows[] = {
    main_window, "kds", "display-order", "display-pickup", "display-cameras", kiosk_preview_window,
};

}  // namespace

bool is_granted_window(std::string_view label) {
  return std::ranges::count(granted_windows, label) > 0;
}

}  // namespace tessaron::app
