#pragma once

#include "base/files.h"

namespace tessaron::bench {

/// Where a terminal's command goes over the venue's network: whole sales of a paired terminal on a new
/// master, in turns, straight into the engine, through the replica's own client on its kept connection, and
/// on a new connection for each command; then the same command on new connections with each step that the
/// client goes through timed (the TCP connection, the TLS handshake, the wait for the answer's first byte,
/// the rest), and an answer that needs no engine at all, on a kept and on a new connection; each new
/// connection both as the machine's OpenSSL settings have it and as our clients set up one to our own peers.
void measure_wire(const fs::path& venue);

}  // namespace tessaron::bench
