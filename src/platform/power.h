#pragma once

#include "base/result.h"

/// Restarting and switching off the computer, asked of logind through `systemctl` as the signed-in user, who
/// needs no password for it at a local seat. Whatever `systemctl` is first on the PATH is run.
namespace tessaron::platform {

enum class PowerAction { Reboot, PowerOff };

/// The program that is asked, as the texts of a refusal name it.
inline constexpr const char* power_program = "systemctl";

/// Waits for the program. Fails with "systemctl: " and the reason when it cannot be started, and with
/// "systemctl refused (code)" when it ends with another exit code than 0.
Result<> ask_for_power(PowerAction action);

}  // namespace tessaron::platform
