#pragma once

#include "json/record.h"

/// The venue's printers, as `printers` lists them. Every printer is driven by one device alone, which is what
/// keeps a document from printing twice.
namespace tessaron {

/// A local printer is a print queue that takes raw bytes, a document printer an office printer that takes
/// pages.
enum class PrinterTransport { Network, Usb, Local, Document };
WIRE_NAMES(PrinterTransport, "network", "usb", "local", "document");

enum class PaperWidth { Mm80, Mm57 };
WIRE_NAMES(PaperWidth, "80mm", "57mm");

/// translit-ka is an older name of translit.
enum class PrinterEncoding { Ascii, Translit, Utf8, Cp852, TranslitKa };
WIRE_NAMES(PrinterEncoding, "ascii", "translit", "utf8", "cp852", "translit-ka");

enum class PaperSheet { A4, Letter };
WIRE_NAMES(PaperSheet, "a4", "letter");

struct PrinterDef {
  RECORD(
      PrinterDef,
      "An entry of `printers`. A value that does not read takes its default; one without an id is skipped.");
  FIELD(std::optional<std::string>, id, lenient, omit_absent);
  FIELD(std::optional<std::string>, name, lenient, omit_absent, "The id unless it says.");
  FIELD(std::optional<PrinterTransport>, transport, lenient, omit_absent, "network unless it says.");
  FIELD(std::optional<std::string>, address, lenient, omit_absent,
        "A host or a queue's name. An office printer without one is the system's default printer.");
  FIELD(std::optional<u16>, port, lenient, omit_absent, "From 1; 9100 unless it says.");
  FIELD(std::optional<u16>, vendor_id, lenient, omit_absent);
  FIELD(std::optional<u16>, product_id, lenient, omit_absent);
  FIELD(std::optional<std::vector<std::string>>, roles, lenient, omit_absent,
        "receipt, kitchen, report: what it prints.");
  FIELD(std::optional<std::string>, owner_device_id, lenient, omit_absent,
        "The device that drives it; master unless it says.");
  FIELD(std::optional<PaperWidth>, paper_width, lenient, omit_absent, "80mm unless it says.");
  FIELD(std::optional<PrinterEncoding>, encoding, lenient, omit_absent, "ascii unless it says.");
  FIELD(std::optional<u8>, cut_feed_lines, lenient, omit_absent, "From 2 to 8; 4 unless it says.");
  FIELD(std::optional<PaperSheet>, sheet, lenient, omit_absent);
};

}  // namespace tessaron
