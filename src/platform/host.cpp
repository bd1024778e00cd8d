/*
 * Takes the node name from `uname`; a failed call or blank name gives none.
 */
#include "platform/host.h"

#include <sys/utsname.h>

#include "base/text.h"

namespace tessaron::platform {

std::optional<std::string> computer_name() {
  utsname system{};
  return ::uname(&system) == 0 ? non_blank(system.nodename) : std::nullopt;
}

}  // namespace tessaron::platform
