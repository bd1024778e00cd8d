#pragma once

#include "venue.h"

namespace tessaron::bench {

/// `preferred` where no program listens on it, or else a port that the system finds free.
u16 free_port(u16 preferred);

/// Where the bench's master listens: `TESSARON_BENCH_PORT`, or 17355 where no other program holds it, or else
/// a free port, fixed for the run and passed on to the processes that the bench starts.
u16 lan_port();

void switch_network(Device& master, const Till& till, bool on);

/// A code that pairs one more device with the master.
std::string pairing_code(Device& master, const Till& till);

/// Pairs a terminal and waits until it holds the master's data.
void join(Device& terminal, std::string_view code);
void join(Device& terminal, Device& master, const Till& till);

}  // namespace tessaron::bench
