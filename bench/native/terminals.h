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

}  // namespace tessaron::bench
