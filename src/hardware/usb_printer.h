#pragma once

#include <vector>

#include "hardware/printer_link.h"
#include "model/peripheral.h"
#include "model/printing.h"

struct libusb_config_descriptor;

namespace tessaron::hardware {

Result<std::vector<UsbDeviceInfo>> list_usb_printers();

/// Claims the first device with these ids. `timeout` bounds each transfer.
OpenLink open_usb_printer(const UsbPrinter& printer, Timeout timeout);

// What the two above make of a device's descriptors.

/// `configuration` is null when it could not be read.
bool looks_like_printer(u8 device_class, const libusb_config_descriptor* configuration);

struct BulkEndpoints {
  u8 interface;
  u8 in;
  u8 out;
  /// The alternate setting that holds them, which has to be selected unless it is the first.
  u8 setting = 0;

  bool operator==(const BulkEndpoints&) const = default;
};

/// Those of the first interface setting that can both send and receive.
std::optional<BulkEndpoints> find_bulk_endpoints(const libusb_config_descriptor& configuration);

}  // namespace tessaron::hardware
