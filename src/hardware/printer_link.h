#pragma once

#include <memory>

#include "hardware/descriptor.h"

namespace tessaron::hardware {

/// An open line to a receipt printer, closed when it is destroyed.
class PrinterLink {
 public:
  virtual ~PrinterLink() = default;

  virtual Result<> write(std::string_view bytes) = 0;

  /// What one read gives.
  virtual Result<std::string> read(std::size_t max_bytes) = 0;
};

using OpenLink = Result<std::unique_ptr<PrinterLink>>;

}  // namespace tessaron::hardware
