/*
 * Keeps a map from window label to last state, read from a JSON file at construction and written
 * back only by save().
 */
#include "desktop/window_states.h"

#include "base/log.h"
#include "json/json.h"
#include "model/window.h"

namespace tessaron::desktop {

WindowStates::WindowStates(const fs::path& data_directory) : file_(data_directory / ".window-state.json") {
  // A file that cannot be read counts as an empty object, and text that does not parse leaves the
  // map empty, so recall() then answers with `initial`.
  if (auto states = json::from_text<json::Map<WindowState>>(read_file(file_).value_or("{}"))) {
    states_ = *std::move(states);
  }
}

WindowState WindowStates::recall(const std::string& label, const WindowState& initial) const {
  const auto entry = states_.find(label);
  return entry == states_.end() ? initial : entry->second;
}

void WindowStates::remember(const std::string& label, const WindowState& state) {
  if (label != kiosk_preview_window) states_[label] = state;
}

void WindowStates::save() const {
  if (states_.empty()) return;
  const auto written = write_file_atomically(file_, json::to_text(states_, json::Layout::Indented));
  if (!written) log::warn("could not save the windows' positions: {}", written.error().message);
}

}  // namespace tessaron::desktop
