#pragma once

#include <sys/socket.h>

#include "hardware/printer_link.h"
#include "model/printing.h"

namespace tessaron::hardware {

struct PrinterAddress {
  sockaddr_storage storage;
  socklen_t size;
};

/// Prefers IPv4, which is all that most printers listen on.
Result<PrinterAddress> resolve_printer_address(const NetworkPrinter& printer);

/// `timeout` bounds the connecting, and then each read and write.
OpenLink connect_network_printer(const PrinterAddress& address, Timeout timeout);

}  // namespace tessaron::hardware
