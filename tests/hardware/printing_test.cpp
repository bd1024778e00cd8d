#include "hardware/printing.h"

#include <libusb.h>

#include <cstring>
#include <future>

#include "base/encoding.h"
#include "hardware/escpos.h"
#include "hardware/usb_printer.h"
#include "media/raster.h"
#include "support/hardware/loopback_printer.h"
#include "support/spooler/private_spooler.h"
#include "support/support.h"

namespace tessaron::hardware {
namespace {

using test::error_of;
using test::LoopbackPrinter;
using test::must;

std::string encoded(std::string_view op) {
  const auto bytes = escpos::encode(must(json::from_text<PrintOp>(op)));
  return bytes ? hex(*bytes) : bytes.error().message;
}

PrinterTarget target_of(const LoopbackPrinter& printer) {
  return NetworkPrinter{"127.0.0.1", printer.port};
}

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

TEST(EscPos, TextAfterACodePageIsWrittenInItAndWhatItLacksAsAQuestionMark) {
  escpos::Encoder encoder;
  const auto encode = [&](std::string_view op) {
    return hex(must(encoder.encode(must(json::from_text<PrintOp>(op)))));
  };
  EXPECT_EQ(encode(R"({"op":"text","text":"Č"})"), "1b4500c48c1b64011b4500");
  EXPECT_EQ(encode(R"({"op":"codePage","page":"cp852"})"), "1b7412");
  // Č ě ů ž and Ł ó ź as code page 852 has them; a Cyrillic letter and a cup it has not.
  EXPECT_EQ(encode(R"({"op":"text","text":"Čěůž Łódź Ж☕!"})"),
            "1b4500acd885a7209da264ab203f3f211b64011b4500");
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
  EXPECT_EQ(error_of(run_print_ops(target_of(printer), ops)), "Input error: invalid text_size width: 0");
  EXPECT_EQ(printer.next_job(), "1b401b64021d564100");

  must(kick_cash_drawer(target_of(printer)));
  EXPECT_EQ(printer.next_job(), "1b700019ff");
}

TEST(NetworkPrinter, AnImageIsDecodedAsItsNameSaysAndAWrongNameEndsTheJobAfterTheLastCut) {
  const test::TempDir dir;
  const auto png = media::encode_grey_png(Bytes{0, 255}, 2, 1)->bytes;
  const auto image_named = [&](std::string name) -> PrintOp {
    must(write_file_atomically(dir / name, png));
    return ImageOp{dir / name, {}};
  };
  const std::string unnamed =
      "is not named as an image that prints: its name must end in .png, .jpg or .webp";

  // The content is a PNG each time; only the name says what to decode it as.
  const std::pair<std::string, std::string> cases[] = {
      {"logo.img", "IO error: logo.img " + unnamed},
      {"logo", "IO error: logo " + unnamed},
      {"logo.jpg", "IO error: the image is damaged, too large or not the JPEG that its name says"},
      {"logo.webp", "IO error: the image is damaged, too large or not the WebP that its name says"},
  };
  for (const auto& [name, failure] : cases) {
    LoopbackPrinter printer;
    const std::vector<PrintOp> ops{TextOp{.text = "A"}, CutOp{}, TextOp{.text = "B"}, image_named(name)};
    EXPECT_EQ(error_of(run_print_ops(target_of(printer), ops)), failure) << name;
    // Initialise, "A" and the cut: nothing of "B" or after it.
    EXPECT_EQ(printer.next_job(), "1b401b4500411b64011b45001d564100") << name;
  }

  LoopbackPrinter printer;
  must(run_print_ops(target_of(printer), std::vector<PrintOp>{image_named("LOGO.PNG")}));
  EXPECT_EQ(printer.next_job(), "1b40181d7630000100010080");

  test::PrivateSpooler spooler;
  const std::vector<PrintOp> cut_then_unnamed{CutOp{}, image_named("logo.img")};
  EXPECT_EQ(error_of(run_print_ops(SystemPrinter{"counter"}, cut_then_unnamed)),
            "IO error: logo.img " + unnamed);
  must(run_print_ops(SystemPrinter{"counter"}, {}));
  EXPECT_EQ(hex(spooler.take_paper()), "1b40");
}

TEST(NetworkPrinter, AQueryGivesTheReplyOrNothing) {
  LoopbackPrinter printer;
  auto query = std::async(std::launch::async, [&] { return printer.next_job("TM"); });
  EXPECT_EQ(must(query_printer_reply(target_of(printer), {0x1D, 0x49}, 10'000)), to_bytes("TM"));
  EXPECT_EQ(query.get(), "1d49");

  // A long answer is cut to its first 128 bytes.
  const std::string status(200, 'S');
  query = std::async(std::launch::async, [&] { return printer.next_job(status); });
  EXPECT_EQ(must(query_printer_reply(target_of(printer), {0x10, 0x04, 0x01}, 10'000)),
            to_bytes(status.substr(0, 128)));
  EXPECT_EQ(query.get(), "100401");

  // Nobody answers this one: it waits the shortest time and gives nothing.
  EXPECT_EQ(must(query_printer_reply(target_of(printer), {0x1D}, 0)), Bytes());
}

TEST(NetworkPrinter, OneThatIsOffSaysSo) {
  const auto switched_off = target_of(LoopbackPrinter());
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

/// A configuration descriptor as a device sends it, laid out as libusb hands it over.
class RecordedConfiguration {
 public:
  explicit RecordedConfiguration(std::string_view hex_bytes) : bytes_(to_bytes(*from_hex(hex_bytes))) {
    for (std::size_t at = 0; at + 2 <= bytes_.size() && bytes_[at] >= 2; at += bytes_[at]) {
      const u8* descriptor = &bytes_[at];
      if (descriptor[1] == LIBUSB_DT_INTERFACE) {
        libusb_interface_descriptor setting{};
        std::memcpy(&setting, descriptor, LIBUSB_DT_INTERFACE_SIZE);
        if (interfaces_.empty() || interfaces_.back().front().bInterfaceNumber != setting.bInterfaceNumber)
          interfaces_.emplace_back();
        interfaces_.back().push_back(setting);
        endpoints_.emplace_back();
      } else if (descriptor[1] == LIBUSB_DT_ENDPOINT && !endpoints_.empty()) {
        libusb_endpoint_descriptor endpoint{};
        std::memcpy(&endpoint, descriptor, LIBUSB_DT_ENDPOINT_SIZE);
        endpoints_.back().push_back(endpoint);
      }
    }
    std::size_t setting_index = 0;
    for (auto& settings : interfaces_) {
      for (auto& setting : settings) setting.endpoint = endpoints_[setting_index++].data();
      links_.push_back({settings.data(), static_cast<int>(settings.size())});
    }
    configuration_.bNumInterfaces = static_cast<u8>(links_.size());
    configuration_.interface = links_.data();
  }

  const libusb_config_descriptor& operator*() const { return configuration_; }
  const libusb_config_descriptor* operator->() const { return &configuration_; }

 private:
  Bytes bytes_;
  std::vector<std::vector<libusb_interface_descriptor>> interfaces_;
  std::vector<std::vector<libusb_endpoint_descriptor>> endpoints_;
  std::vector<libusb_interface> links_;
  libusb_config_descriptor configuration_{};
};

TEST(UsbPrinter, IsRecognisedAndAddressedByItsDescriptors) {
  // A receipt printer: one printer interface, bidirectional, with a class descriptor between its endpoints.
  const RecordedConfiguration receipt_printer(
      "09022000010100c001"
      "090400000207010200"
      "07050102400000"
      "0524000100"
      "0705820240000000");
  // A label printer whose first setting only sends and whose second also answers.
  const RecordedConfiguration label_printer(
      "09022e00010100c032"
      "090400000107010100"
      "07050102400000"
      "090400010207010200"
      "07050102400000"
      "07058102400000");
  // A scanner that also prints: a keyboard interface, then a printer.
  const RecordedConfiguration scanner_printer(
      "09023b00020100a032"
      "090400000103010100"
      "092111010001223f00"
      "07058103080001"
      "090401000307010200"
      "07050302400000"
      "07058402400000"
      "07050502400000");
  const RecordedConfiguration keyboard(
      "09022200010100a032"
      "090400000103010100"
      "07058103080001");

  EXPECT_TRUE(looks_like_printer(0, &*receipt_printer));
  EXPECT_TRUE(looks_like_printer(0, &*scanner_printer));
  EXPECT_TRUE(looks_like_printer(7, nullptr));
  EXPECT_FALSE(looks_like_printer(0, nullptr));
  EXPECT_FALSE(looks_like_printer(0xEF, &*scanner_printer));
  EXPECT_FALSE(looks_like_printer(0, &*keyboard));

  EXPECT_EQ(find_bulk_endpoints(*receipt_printer), (BulkEndpoints{0, 0x82, 0x01}));
  EXPECT_EQ(find_bulk_endpoints(*label_printer), (BulkEndpoints{0, 0x81, 0x01, 1}));
  EXPECT_EQ(find_bulk_endpoints(*scanner_printer), (BulkEndpoints{1, 0x84, 0x05}));
  EXPECT_FALSE(find_bulk_endpoints(*keyboard));
}

}  // namespace
}  // namespace tessaron::hardware
