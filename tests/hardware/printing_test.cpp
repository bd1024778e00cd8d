#include "hardware/printing.h"

#include <arpa/inet.h>
#include <libusb.h>

#include <future>

#include "base/encoding.h"
#include "hardware/descriptor.h"
#include "hardware/escpos.h"
#include "hardware/usb_printer.h"
#include "media/raster.h"
#include "support/spooler/private_spooler.h"
#include "support/support.h"

namespace tessaron::hardware {
namespace {

using namespace std::chrono_literals;
using test::error_of;
using test::must;

std::string encoded(std::string_view op) {
  const auto bytes = escpos::encode(must(json::from_text<PrintOp>(op)));
  return bytes ? hex(*bytes) : bytes.error().message;
}

class LoopbackPrinter {
 public:
  LoopbackPrinter() {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(listener_.number(), reinterpret_cast<sockaddr*>(&address), size), 0);
    ::listen(listener_.number(), 4);
    ::getsockname(listener_.number(), reinterpret_cast<sockaddr*>(&address), &size);
    target = NetworkPrinter{"127.0.0.1", ntohs(address.sin_port)};
  }

  /// Everything that the next connection sends, in hex.
  std::string next_job(std::string_view reply = "") {
    const Descriptor connection(::accept(listener_.number(), nullptr, nullptr));
    must(connection.write_all(reply, 10s));
    std::string job;
    while (const auto piece = connection.read_some(4096, 10s)) job += *piece;
    return hex(job);
  }

  PrinterTarget target;

 private:
  Descriptor listener_{::socket(AF_INET, SOCK_STREAM, 0)};
};

TEST(EscPos, EncodesEachOperation) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"op":"text","text":"A"})", "1b4500411b64011b4500"},
      {R"({"op":"text","text":"A","bold":true,"align":"right","size":[2,3]})",
       "1b61021d21121b4501411b64011b45001d21001b6100"},
      {R"({"op":"text","text":"A","size":[1,9]})", "Input error: invalid text_size height: 9"},
      {R"({"op":"qrCode","data":"A","size":99})",
       "1d286b0400314132001d286b030031430f1d286b03003145311d286b0400315030411d286b0300315130"},
      {R"({"op":"image","path":"x.png","maxWidth":12})",
       "Input error: bit image max width must be a multiple of 8"},
      {R"({"op":"image","path":"/dev/zero"})", "IO error: Operation not supported (os error 95)"},
  };
  for (const auto& [op, expected] : cases) EXPECT_EQ(encoded(op), expected) << op;
}

TEST(EscPos, ImagesAreThresholdedAndShrunk) {
  const test::TempDir dir;
  const auto image = [&](Bytes levels, int width, std::optional<u32> max_width) {
    must(write_file_atomically(
        dir / "a.png",
        media::encode_grey_png(levels, width, static_cast<int>(levels.size()) / width)->bytes));
    return encoded(json::to_text(PrintOp(ImageOp{dir / "a.png", max_width})));
  };
  EXPECT_EQ(image({128, 129, 0, 255, 255, 255, 255, 255, 0}, 9, 16), "181d76300002000100a080");
  EXPECT_EQ(image(Bytes(16 * 32, 0), 16, 8), "181d76300001000800f0f0f0f0f0f0f0f0");
  EXPECT_THAT(image(Bytes(70'000, 0), 1, {}),
              testing::StartsWith("IO error: the image is damaged, too large"));
}

TEST(NetworkPrinter, WhatWasCutOffStaysPrintedWhenTheJobFails) {
  LoopbackPrinter printer;
  const std::vector<PrintOp> ops{FeedOp{2}, CutOp{}, FeedOp{3}, TextOp{.size = {{0, 1}}}};
  EXPECT_EQ(error_of(run_print_ops(printer.target, ops)), "Input error: invalid text_size width: 0");
  EXPECT_EQ(printer.next_job(), "1b401b64021d564100");

  must(kick_cash_drawer(printer.target));
  EXPECT_EQ(printer.next_job(), "1b700019ff");
}

TEST(NetworkPrinter, AQueryGivesTheReplyOrNothing) {
  LoopbackPrinter printer;
  auto query = std::async(std::launch::async, [&] { return printer.next_job("TM"); });
  EXPECT_EQ(must(query_printer_reply(printer.target, {0x1D, 0x49}, 10'000)), to_bytes("TM"));
  EXPECT_EQ(query.get(), "1d49");
  EXPECT_EQ(must(query_printer_reply(printer.target, {0x1D}, 0)), Bytes());
}

TEST(NetworkPrinter, OneThatIsOffSaysSo) {
  const auto switched_off = LoopbackPrinter().target;
  EXPECT_EQ(error_of(run_print_ops(switched_off, {})), "IO error: Connection refused (os error 111)");
}

TEST(SystemPrinter, GetsTheWholeJobAsOneRawJobOrNothing) {
  test::PrivateSpooler spooler;
  const PrinterTarget counter = SystemPrinter{"counter"};
  const std::vector<PrintOp> failing{TextOp{.text = "A"}, CutOp{}, TextOp{.text = "B", .size = {{9, 1}}}};
  EXPECT_EQ(error_of(run_print_ops(counter, failing)), "Input error: invalid text_size width: 9");
  must(run_print_ops(counter, {}));
  EXPECT_EQ(hex(spooler.take_paper()), "1b40");

  must(run_print_ops(counter, std::vector<PrintOp>{FeedOp{1}, CutOp{}, FeedOp{2}, CutOp{}}));
  EXPECT_EQ(hex(spooler.take_paper()), "1b401b64011d5641001b64021d564100");
  must(kick_cash_drawer(counter));
  EXPECT_EQ(hex(spooler.take_paper()), "1b401b700019ff");
  EXPECT_EQ(error_of(run_print_ops(SystemPrinter{""}, {})), "the system knows no printer named ''");
}

TEST(UsbPrinter, IsRecognisedAndAddressedByItsDescriptors) {
  const libusb_endpoint_descriptor write_only[] = {{7, 5, 0x01, 0x02, 64}, {7, 5, 0x84, 0x03, 8}};
  const libusb_endpoint_descriptor two_way[] = {
      {7, 5, 0x01, 0x02, 64}, {7, 5, 0x82, 0x02, 64}, {7, 5, 0x03, 0x02, 64}};
  const libusb_interface_descriptor settings[] = {{9, 4, 0, 0, 2, 0xFF, 0, 0, 0, write_only},
                                                  {9, 4, 1, 0, 3, 0x07, 1, 2, 0, two_way}};
  const libusb_interface interfaces[] = {{&settings[0], 1}, {&settings[1], 1}};
  const libusb_config_descriptor printer{.bNumInterfaces = 2, .interface = interfaces};
  const libusb_config_descriptor other{.bNumInterfaces = 1, .interface = interfaces};

  EXPECT_TRUE(looks_like_printer(0, &printer));
  EXPECT_TRUE(looks_like_printer(7, nullptr));
  EXPECT_FALSE(looks_like_printer(0xEF, &printer));
  EXPECT_FALSE(looks_like_printer(0, &other));
  EXPECT_EQ(find_bulk_endpoints(printer), (BulkEndpoints{1, 0x82, 0x03}));
  EXPECT_FALSE(find_bulk_endpoints(other));
}

}  // namespace
}  // namespace tessaron::hardware
