#pragma once

#include <string>
#include <utility>

namespace tessaron {

/// One header of a request or answer that the native side carries for the front end: its name and its value,
/// in the order they go on the wire. A list of them, not a map, since a name may come twice.
using HeaderLine = std::pair<std::string, std::string>;

}  // namespace tessaron
