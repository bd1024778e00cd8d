#pragma once

#include "base/files.h"

namespace tessaron::bench {

/// Fifty terminals, each a process of its own with its data on a memory disk as on a disk of its own, pair
/// with a new master in this process and sell together over TLS, each paced to a sale every fifth of a
/// second: what the master acknowledges in a second, and how long a sale takes on a terminal meanwhile.
void measure_terminals(const fs::path& venue);

/// The other side of `measure_terminals`: `arguments` are the pairing code, the file whose appearance
/// starts the selling, and the seconds and the sales a second to sell at. Prints how many commands were
/// acknowledged in how many seconds, then each sale's milliseconds.
void run_selling_terminal(const fs::path& directory, const std::vector<std::string>& arguments);

/// The master as a venue sees it: fifty light clients over TLS, in one process of their own, each sending a
/// terminal's commands on the same beat as `measure_terminals` and reading its stream without applying it;
/// the commands acknowledged a second, a command's 99th percentile beside the same run's bare durable
/// commit, and what one real terminal following that rate spends of a core.
void measure_light_clients(const fs::path& venue);

/// The light clients' side: `arguments` are the file of their pairings, the file whose appearance starts
/// the selling, and the seconds and the sales a second to sell at. Prints the commands acknowledged, the
/// seconds, and the frames and bytes that the streams brought, then each command's milliseconds.
void run_light_clients(const fs::path& directory, const std::vector<std::string>& arguments);

/// A terminal that only follows: `arguments` are the pairing code, the file whose appearance starts the
/// clock, and the seconds to follow for. Prints the processor seconds it used, the seconds, and the events
/// it applied.
void run_following_terminal(const fs::path& directory, const std::vector<std::string>& arguments);

}  // namespace tessaron::bench
