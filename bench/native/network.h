#pragma once

#include "venue.h"

namespace tessaron::bench {

/// Where the bench's master listens: 17355, or `TESSARON_BENCH_PORT` where another program holds that one.
u16 lan_port();

void switch_network(Device& master, const Till& till, bool on);

/// A code that pairs one more device with the master.
std::string pairing_code(Device& master, const Till& till);

/// Pairs a terminal and waits until it holds the master's data.
void join(Device& terminal, std::string_view code);
void join(Device& terminal, Device& master, const Till& till);

}  // namespace tessaron::bench
