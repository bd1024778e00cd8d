#pragma once

#include "venue.h"

namespace tessaron::bench {

/// Where the bench's master listens.
inline constexpr u16 lan_port = 17355;

void switch_network(Device& master, const Till& till, bool on);

/// A code that pairs one more device with the master.
std::string pairing_code(Device& master, const Till& till);

/// Pairs a terminal and waits until it holds the master's data.
void join(Device& terminal, std::string_view code);
void join(Device& terminal, Device& master, const Till& till);

}  // namespace tessaron::bench
