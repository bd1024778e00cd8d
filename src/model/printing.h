/*
 * Models a print job as data: PrintOp values say what to print and a PrinterTarget says where.
 * Both are variants that carry their alternative's name in a tag, op for the one and kind for the
 * other. The order of the ops matters, since a code page switch governs the text that comes after
 * it.
 */
#pragma once

#include "json/record.h"

/// Print programs: what the front end composes and a receipt printer runs.
namespace tessaron {

enum class Align { Left, Center, Right };
WIRE_NAMES(Align, "left", "center", "right");

/// Higher levels survive smudged paper at the cost of capacity.
enum class QrEcc { L, M, Q, H };
WIRE_NAMES(QrEcc, "l", "m", "q", "h");

struct TextOp {
  using Multipliers = std::pair<u8, u8>;

  RECORD(TextOp, sparse, "A line of text (UTF-8 pass-through; Georgian etc. depends on printer firmware).");
  FIELD(std::string, text);
  FIELD(bool, bold, defaulted, omit_empty);
  FIELD(std::optional<Align>, align);
  // Width comes first: (2, 1) is double width at normal height. The type itself would also hold 0
  // or 9, so the range has to be checked elsewhere.
  FIELD(std::optional<Multipliers>, size, "Width and height multipliers, 1 to 8.");
};

struct ImageOp {
  RECORD(ImageOp, sparse, "Raster image from a file path, optionally constrained to a max width in dots.");
  FIELD(std::string, path);
  // Raster rows pack eight dots into a byte, so 384 dots fill exactly 48 bytes.
  FIELD(std::optional<u32>, max_width, "A multiple of 8.");
};

struct QrCodeOp {
  RECORD(QrCodeOp, sparse, "2D code carrying a structured payload — hand-off tickets, payment links.");
  FIELD(std::string, data);
  FIELD(std::optional<u8>, size, "The module size in dots, 1 to 15; 4 when absent.");
  FIELD(std::optional<QrEcc>, correction);
};

struct FeedOp {
  RECORD(FeedOp, "Feed n lines.");
  FIELD(u8, lines);
};

struct CutOp {
  RECORD(CutOp, "Full cut.");
};

struct DrawerKickOp {
  RECORD(DrawerKickOp, "Kick the cash drawer (pin 2).");
};

/// The character sets that a printer's code page can hold beyond ASCII.
enum class CodePage { Cp852 };
WIRE_NAMES(CodePage, "cp852");

struct CodePageOp {
  RECORD(CodePageOp,
         "Switches the printer to a code page; the text of the ops after it is written in that page.");
  FIELD(CodePage, page);
};

// Such bytes can change printer modes, for example the alignment, and the change then lasts into
// the ops that follow.
struct RawOp {
  RECORD(RawOp, "Raw ESC/POS bytes for anything the other ops don't cover.");
  FIELD(Bytes, bytes);
};

/// One printer instruction.
struct PrintOp : std::variant<TextOp, ImageOp, QrCodeOp, FeedOp, CutOp, DrawerKickOp, RawOp, CodePageOp> {
  // Tags and alternatives pair up by position: QrCodeOp is third in the variant and qrCode third
  // among the tags. A new op has to take the same place in both lists.
  TAGGED_UNION(PrintOp, "op", "text", "image", "qrCode", "feed", "cut", "drawerKick", "raw", "codePage");
};

struct NetworkPrinter {
  RECORD(NetworkPrinter, "Raw TCP, default port 9100.");
  FIELD(std::string, host);
  FIELD_OR(u16, port, 9100);
};

// The two ids name a model, not a single unit, so two identical printers on one machine cannot be
// told apart by them.
struct UsbPrinter {
  RECORD(UsbPrinter, "Direct USB via libusb.");
  FIELD(u16, vendor_id);
  FIELD(u16, product_id);
};

struct SystemPrinter {
  RECORD(SystemPrinter, "A printer known to the OS spooler, which is sent raw bytes.");
  FIELD(std::string, name);
};

/// Where the bytes go.
struct PrinterTarget : std::variant<NetworkPrinter, UsbPrinter, SystemPrinter> {
  // Again by position: a SystemPrinter, the third alternative, travels with the kind system.
  TAGGED_UNION(PrinterTarget, "kind", "network", "usb", "system");
};

}  // namespace tessaron
