#include "base/version.h"

namespace tessaron {

std::string_view app_version() {
  return TESSARON_VERSION;
}

}  // namespace tessaron
