#pragma once

#include <span>

#include "model/printing.h"

/// Receipt printers. Each call opens its own line and blocks until it is done; nothing is retried.
namespace tessaron::hardware {

/// What has been cut off stays printed when a later operation fails. A spooler gets the whole job or nothing.
Result<> run_print_ops(const PrinterTarget& target, std::span<const PrintOp> ops);

/// The first 128 bytes that the printer answers. A printer that does not know the query answers none.
Result<Bytes> query_printer_reply(const PrinterTarget& target, const Bytes& payload, u64 timeout_ms);

Result<> kick_cash_drawer(const PrinterTarget& target);

}  // namespace tessaron::hardware
