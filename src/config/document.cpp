#include "config/document.h"

namespace tessaron::config {

void log_unreadable_setting(std::string_view key, const json::ReadError& error, log::Level level) {
  log::write(level, fmt::format("venue_config {} does not parse: {}", key, error.message));
}

}  // namespace tessaron::config
