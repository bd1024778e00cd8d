#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "model/peripheral.h"

/// The system's print spooler, which is CUPS. Jobs are streamed to it, so they leave no file behind. Success
/// means that the spooler took the job, not that paper came out.
namespace tessaron::platform {

/// Empty when no spooler runs.
std::vector<SystemPrinterInfo> list_os_printers();

/// Passes the bytes to the printer unchanged.
Result<> print_raw_to_os_printer(const std::string& name, std::string_view bytes);

/// Without a queue, it goes to the default printer. `media` names the sheet, such as "A4".
Result<> print_pdf(const std::optional<std::string>& queue, std::string_view pdf, const std::string& title,
                   const std::optional<std::string>& media);

}  // namespace tessaron::platform
