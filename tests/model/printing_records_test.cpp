/*
 * Table-driven check of the JSON text form of PrintOp and PrinterTarget. Each row pairs a reader
 * and an input with the exact text expected back, which is either the value written out again as
 * compact JSON or the full error message. Wording, field order and column numbers are therefore
 * all part of what is pinned here.
 */
#include "model/printing.h"
#include "support/support.h"

namespace tessaron {
namespace {

using test::read_text;

// Null is accepted for align and size, which then vanish from the output, but refused for bold and
// port; leaving port out gives 9100. Unknown keys are dropped, as with lines on a cut. Arrays are
// read by position with the tag first.
TEST(PrintOp, ReadsAsTheFrontEndWritesItAndRefusesTheRest) {
  // Columns count from 1 and point at the last character consumed: in the bold row the null fills
  // columns 32 to 35, so 35 is reported. A missing field is noticed only at the closing brace. The
  // 256 and 4294967296 rows sit one past the u8 and u32 maximums.
  test::expect_cases({
      {read_text<PrintOp>, R"({"text":"A","align":null,"op":"text"})", R"({"op":"text","text":"A"})"},
      {read_text<PrintOp>, R"(["text","A",true,"center",[2,3]])",
       R"({"op":"text","text":"A","bold":true,"align":"center","size":[2,3]})"},
      {read_text<PrintOp>, R"({"op":"text","text":"A","bold":null})",
       "invalid type: null, expected a boolean at line 1 column 35"},
      {read_text<PrintOp>, R"({"op":"text","text":"A","text":"B"})",
       "duplicate field `text` at line 1 column 30"},
      {read_text<PrintOp>, R"({"op":"text","text":"A","size":[1,256]})",
       "invalid value: integer `256`, expected u8 at line 1 column 37"},
      {read_text<PrintOp>, R"({"text":"A","bold":false})", "missing field `op` at line 1 column 25"},
      {read_text<PrintOp>, R"({"op":"qr_code","data":"A"})",
       "unknown variant `qr_code`, expected one of `text`, `image`, `qrCode`, `feed`, `cut`, `drawerKick`, `raw`, "
       "`codePage` at line 1 column 15"},
      {read_text<PrintOp>, R"({"op":"cut","lines":3})", R"({"op":"cut"})"},
      {read_text<PrintOp>, R"({"op":"qrCode","data":"x","correction":"M"})",
       "unknown variant `M`, expected one of `l`, `m`, `q`, `h` at line 1 column 42"},
      {read_text<PrintOp>, R"({"op":"qrCode","data":"x","size":null,"correction":"h"})",
       R"({"op":"qrCode","data":"x","correction":"h"})"},
      {read_text<PrintOp>, R"({"op":"feed"})", "missing field `lines` at line 1 column 13"},
      {read_text<PrintOp>, R"({"op":"feed","lines":256})",
       "invalid value: integer `256`, expected u8 at line 1 column 24"},
      {read_text<PrintOp>, R"({"op":"image","path":"p","maxWidth":4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 46"},
      {read_text<PrintOp>, R"({"op":"raw","bytes":"1b40"})",
       R"(invalid type: string "1b40", expected a sequence at line 1 column 26)"},
      {read_text<PrintOp>, R"({"op":"raw","bytes":[27,64]})", R"({"op":"raw","bytes":[27,64]})"},
      {read_text<PrinterTarget>, R"({"kind":"network","host":"h"})",
       R"({"kind":"network","host":"h","port":9100})"},
      {read_text<PrinterTarget>, R"({"host":"h","kind":"network","port":null})",
       "invalid type: null, expected u16 at line 1 column 40"},
      {read_text<PrinterTarget>, R"({"kind":"usb","vendorId":1})",
       "missing field `productId` at line 1 column 27"},
      {read_text<PrinterTarget>, R"({"vendorId":1,"productId":2})",
       "missing field `kind` at line 1 column 28"},
      {read_text<PrinterTarget>, R"(["usb",1,2])", R"({"kind":"usb","vendorId":1,"productId":2})"},
  });
}

}  // namespace
}  // namespace tessaron
