#include "config/document.h"

#include "base/log.h"

namespace tessaron::config {

void log_unreadable_setting(std::string_view key, const json::ReadError& error) {
  log::error("venue_config {} does not parse: {}", key, error.message);
}

}  // namespace tessaron::config
