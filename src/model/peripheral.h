/*
 * Holds the records that describe attached printers, serial ports and scales, and the payloads of
 * the events that scanners and scales give rise to. Each event names its source as text, port for
 * the serial ones and path for the scale ones, so that several devices can be told apart. Kinds,
 * statuses and units are enumerations with fixed texts.
 */
#pragma once

#include "json/record.h"

/// What is plugged into this device, and what its scanners and scales report.
namespace tessaron {

struct UsbDeviceInfo {
  RECORD(UsbDeviceInfo, "A USB device that looks like a printer.");
  FIELD(u16, vendor_id);
  FIELD(u16, product_id);
  FIELD(std::string, description);
};

struct SystemPrinterInfo {
  RECORD(SystemPrinterInfo, "A queue of the system's spooler.");
  FIELD(std::string, name);
  FIELD(std::string, driver_name);
  FIELD(std::string, port_name);
  FIELD(bool, is_default);
};

/// How a serial port is attached to this machine.
enum class SerialPortKind { Usb, Bluetooth, Pci, Unknown };
// Texts and enumerators pair up by position, so a new kind goes to the same place in both lists.
WIRE_NAMES(SerialPortKind, "usb", "bluetooth", "pci", "unknown");

struct SerialPortInfo {
  RECORD(SerialPortInfo);
  FIELD(std::string, path);
  FIELD(SerialPortKind, kind, "\"usb\", \"bluetooth\", \"pci\" or \"unknown\".");
  // Vendor and product ids belong to USB; a port on a PCI card has neither.
  FIELD(std::optional<u16>, vid);
  FIELD(std::optional<u16>, pid);
  FIELD(std::optional<std::string>, manufacturer);
  FIELD(std::optional<std::string>, product);
  FIELD(std::optional<std::string>, serial_number);
  FIELD(bool, likely, "Worth offering to a person; a picker puts the rest behind \"show all\".");
  FIELD(std::optional<std::string>, stable_path,
        "A name that survives unplugging. Store this one where there is one.");
};

// Cr and Lf are characters that close a scan, while Idle and Overflow name endings without one. A
// consumer that depends on a complete code has to look at this value as well as at the text.
enum class ScanTerminator { Cr, Lf, Idle, Overflow };
WIRE_NAMES(ScanTerminator, "cr", "lf", "idle", "overflow");

struct SerialScanEvent {
  RECORD(SerialScanEvent, "The payload of pos-hardware://serial-scan.");
  FIELD(std::string, port);
  FIELD(std::string, text);
  FIELD(Bytes, bytes);
  FIELD(ScanTerminator, terminated_by);
};

struct SerialErrorEvent {
  RECORD(SerialErrorEvent, "The payload of pos-hardware://serial-error.");
  FIELD(std::string, port);
  // One event type both raises and clears a failure, so test for the empty text before showing it
  // as an error.
  FIELD(std::string, message, "Empty when an earlier failure is over.");
};

struct HidScaleInfo {
  RECORD(HidScaleInfo, "A HID device, offered as a scale.");
  FIELD(std::string, path, "May change when the scale is plugged in again; its serial number does not.");
  FIELD(u16, vid);
  FIELD(u16, pid);
  FIELD(std::optional<std::string>, manufacturer);
  FIELD(std::optional<std::string>, product);
  FIELD(std::optional<std::string>, serial_number);
  FIELD(bool, likely, "It calls itself a scale.");
};

// These two stand in the order of the codes that scales send.
enum class ScaleStatus { Unknown, Fault, Zero, Motion, Stable, UnderZero, OverCapacity, Calibration, Rezero };
// Counting from Unknown at 0, Stable is 4 and Rezero 8. A status inserted in between would move
// the later ones away from the codes that scales send.
WIRE_NAMES(ScaleStatus, "unknown", "fault", "zero", "motion", "stable", "under_zero", "over_capacity",
           "calibration", "rezero");

enum class ScaleUnit {
  Unknown,
  Milligram,
  Gram,
  Kilogram,
  Carat,
  Tael,
  Grain,
  Pennyweight,
  Tonne,
  Ton,
  TroyOunce,
  Ounce,
  Pound
};
// The same holds here: Kilogram is 3 and Pound 12, and each text has to keep the place of its
// unit.
WIRE_NAMES(ScaleUnit, "unknown", "mg", "g", "kg", "ct", "tael", "gr", "dwt", "t", "ton", "ozt", "oz", "lb");

struct ScaleReadingEvent {
  RECORD(ScaleReadingEvent, "The payload of pos-hardware://scale-reading.");
  FIELD(std::string, path);
  FIELD(ScaleStatus, status);
  FIELD(ScaleUnit, unit);
  // With the unit kg, 1250 means 1.250 kg. Read the status first, as a 0 may stand for no usable
  // weight rather than an empty scale.
  FIELD(i64, value_milli, "Thousandths of `unit`; 0 unless the status is stable or motion.");
  FIELD(Bytes, raw);
};

struct ScaleErrorEvent {
  RECORD(ScaleErrorEvent, "The payload of pos-hardware://scale-error.");
  FIELD(std::string, path);
  FIELD(std::string, message);
};

}  // namespace tessaron
