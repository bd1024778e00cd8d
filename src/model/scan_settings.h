#pragma once

#include "json/record.h"

/// How the venue's scanners are set up, as the scanning settings page writes it.
namespace tessaron {

/// How a scanner's codes reach the till: typed as keys, or over a serial port.
enum class ScanTransport { Wedge, Serial };
WIRE_NAMES(ScanTransport, "wedge", "serial");

/// The key that a keyboard scanner types after a code.
enum class ScanEndKey { Enter, Tab, None };
WIRE_NAMES(ScanEndKey, "enter", "tab", "none");

}  // namespace tessaron
