#pragma once

#include "base/files.h"

namespace tessaron::bench {

/// A guest on the venue's network, in a process of its own, against a new master in this process while a
/// paired terminal of the bench's own sells, each of its commands on a new connection: first four addresses
/// that hold 128 slow or silent connections each, then 2,000 idle sockets; and then one kiosk asks for 100
/// pieces of 8 MiB of a film and reads none of them. What a sale takes meanwhile, what the master's process
/// spends, and what its memory grows by.
void measure_flood(const fs::path& venue);

/// The guest's side: `arguments` are what it does ("flood", "idle", or "films" with the film's name and a
/// kiosk's token after it) and the master's port. It writes `directory`/ready once it holds what it holds,
/// keeps it up until `directory`/stop appears, and prints how many connections it opened and how many the
/// master cut off.
void run_guest(const fs::path& directory, const std::vector<std::string>& arguments);

}  // namespace tessaron::bench
