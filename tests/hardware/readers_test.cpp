#include <fcntl.h>

#include <condition_variable>
#include <deque>

#include "base/encoding.h"
#include "hardware/scale.h"
#include "hardware/scanner.h"
#include "hardware/serial_port.h"
#include "support/support.h"

namespace tessaron::hardware {
namespace {

using namespace std::chrono_literals;
using test::error_of;
using test::must;
using testing::HasSubstr;

/// What readers report from their threads, in order.
class Reports {
 public:
  void add(std::string report) {
    const std::scoped_lock lock(mutex_);
    reports_.push_back(std::move(report));
    added_.notify_one();
  }

  std::string next() {
    std::unique_lock lock(mutex_);
    if (!added_.wait_for(lock, 30s, [&] { return !reports_.empty(); })) return "(nothing)";
    auto report = std::move(reports_.front());
    reports_.pop_front();
    return report;
  }

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::deque<std::string> reports_;
};

/// A pseudo-terminal that stands at `path` for as long as it is plugged in.
class SerialDevice {
 public:
  explicit SerialDevice(fs::path path) : path_(std::move(path)) {
    unlockpt(far_end.number());
    fs::create_symlink(ptsname(far_end.number()), path_);
  }
  ~SerialDevice() { fs::remove(path_); }

  void send(std::string_view bytes) const { must(far_end.write_all(bytes, 30s)); }

  Descriptor far_end{posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)};

 private:
  fs::path path_;
};

TEST(Scanner, CutsScansAndSurvivesBeingUnplugged) {
  const test::TempDir dir;
  Reports reports;
  const ScannerOptions options{
      .path = dir / "scanner",
      .baud = 9600,
      .idle = 500ms,
      .reopen_wait = 5ms,
      .on_scan =
          [&](const auto& scan) {
            reports.add(fmt::format("{} {}", scan.text, json::wire_name(scan.terminated_by)));
          },
      .on_error = [&](const auto& error) { reports.add("error: " + error.message); }};
  Scanners scanners;
  EXPECT_THAT(error_of(scanners.open(options)), HasSubstr("The port is not there"));

  std::optional<SerialDevice> device(options.path);
  must(scanners.open(options));
  must(scanners.open(options));
  device->send("4006\r\nAB\n" + std::string(4096, 'x') + "tail");
  for (const auto& expected :
       std::vector<std::string>{"4006 cr", "AB lf", std::string(4096, 'x') + " overflow", "tail idle"}) {
    EXPECT_EQ(reports.next(), expected);
  }

  device.reset();
  EXPECT_THAT(reports.next(), HasSubstr("The port is not there"));
  device.emplace(options.path);
  EXPECT_EQ(reports.next(), "error: ");

  scanners.close(options.path);
  must(scanners.open(options));
  device->send("again\r");
  EXPECT_EQ(reports.next(), "again cr");
}

TEST(Scanner, EndsEachScanOnceWhateverLineEndingsTheScannerSends) {
  const test::TempDir dir;
  Reports reports;
  const ScannerOptions options{
      .path = dir / "scanner",
      .baud = 115200,
      .idle = Timeout::zero(),
      .on_scan =
          [&](const auto& scan) {
            reports.add(
                fmt::format("{} {} {}", scan.text, scan.bytes.size(), json::wire_name(scan.terminated_by)));
          },
      .on_error = [&](const auto& error) { reports.add("error: " + error.message); }};
  const SerialDevice device(options.path);
  Scanners scanners;
  must(scanners.open(options));

  // A pair split between two reads still ends one scan, and empty lines end none.
  device.send("ABC\r");
  EXPECT_EQ(reports.next(), "ABC 3 cr");
  std::this_thread::sleep_for(100ms);
  device.send("\nDEF\n\r\r\n\nA\n\rB\r");
  device.send("caf\xc3\xa9 \xff\r");
  for (const auto* expected : {"DEF 3 lf", "A 1 lf", "B 1 cr", "caf\xc3\xa9 \xff 7 cr"})
    EXPECT_EQ(reports.next(), expected);
  scanners.close(options.path);
}

TEST(SerialPorts, AreOfferedByNameAndFoundAgainByTheirDevice) {
  for (const auto* name :
       {"/dev/ttyUSB0", "/dev/ttyACM3", "rfcomm0", "/dev/cu.usbserial-10", "/dev/tty.usbmodem1"})
    EXPECT_TRUE(is_likely_port_name(name)) << name;
  for (const auto* name : {"/dev/ttyS0", "COM3", "/dev/ttyUSB0/", "/dev/tty.us", "/dev/ttyAMA0"})
    EXPECT_FALSE(is_likely_port_name(name)) << name;

  const test::TempDir dir;
  must(make_directories(dir / "by-id"));
  for (const auto* port : {"ttyUSB0", "ttyUSB1"}) must(write_file_atomically(dir / port, ""));
  fs::create_symlink(dir / "gone", dir / "by-id/usb-Old_Scanner-if00");
  fs::create_symlink("../ttyUSB0", dir / "by-id/usb-Other_Scanner-if00");
  fs::create_symlink("../ttyUSB1", dir / "by-id/usb-Scanner_4711-if00");
  const auto link = fs::path("link");
  fs::create_symlink(dir / "ttyUSB1", dir / link);
  EXPECT_EQ(stable_serial_path(dir / link, dir / "by-id"), (dir / "by-id/usb-Scanner_4711-if00").string());
  EXPECT_EQ(stable_serial_path(dir / "gone", dir / "by-id"), std::nullopt);
  EXPECT_EQ(stable_serial_path(dir / "ttyUSB1", dir / "none"), std::nullopt);
}

TEST(Scanner, ScansKeepTheirBytesAndReadAsText) {
  const SerialScanEvent scan{"/dev/ttyACM0",
                             "\xFF"
                             "4006",
                             to_bytes("\xFF"
                                      "4006"),
                             ScanTerminator::Lf};
  EXPECT_EQ(json::to_text(scan), R"({"port":"/dev/ttyACM0","text":")"
                                 "\uFFFD"
                                 R"(4006","bytes":[255,52,48,48,54],"terminatedBy":"lf"})");
}

std::string shown(const ScaleReadingEvent& reading) {
  return fmt::format("{} {} {}", json::wire_name(reading.status), reading.value_milli,
                     json::wire_name(reading.unit));
}

TEST(Scale, DecodesRecordedReports) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"030402ff3a30", "stable 1234600 g"},
      {"0403fde803", "stable 1000 kg"},
      {"03040bfcd204", "stable 123 oz"},
      {"03020cfe2c01", "zero 0 lb"},
      {"0303807f0100", "motion 9223372036854775807 unknown"},
      {"03040280ffff", "stable 0 g"},
      {"040402ff3a30", "none"},
      {"", "none"}};
  for (const auto& [report, expected] : cases) {
    const auto reading = decode_scale_report("scale", to_bytes(*from_hex(report)));
    EXPECT_EQ(reading ? shown(*reading) : "none", expected) << report;
  }

  // A whole 64-byte read: the fields follow the report id, and the event carries every byte.
  Bytes read = to_bytes(*from_hex("030402ff3a30"));
  read.resize(64, 0xEE);
  const auto reading = decode_scale_report("/dev/hidraw3", read);
  EXPECT_EQ(json::to_text(*reading).substr(0, 84),
            R"({"path":"/dev/hidraw3","status":"stable","unit":"g","valueMilli":1234600,"raw":[3,4,)");
  EXPECT_EQ(reading->raw, read);
}

TEST(Scale, RepeatsAreDroppedAndAFailedScaleCanBeOpenedAgain) {
  Reports reports;
  std::atomic<int> opened = 0;
  Scales scales([&](const std::string&) -> Result<ScaleReports> {
    ++opened;
    return [count = 0]() mutable -> Result<Bytes> {
      if (++count == 4) return failed("unplugged");
      return Bytes{4, 2, 0, static_cast<u8>(count == 3 ? 6 : 5), 0};
    };
  });
  const ScaleOptions options{"scale", 1h, [&](const auto& reading) { reports.add(shown(reading)); },
                             [&](const auto& error) { reports.add(error.message); }};
  must(scales.open(options));
  for (const auto* expected : {"stable 5000 g", "stable 6000 g", "the scale stopped answering: unplugged"})
    EXPECT_EQ(reports.next(), expected);

  // The reader ends a moment after its last report.
  for (int attempt = 0; opened < 2 && attempt < 3000; ++attempt) {
    std::this_thread::sleep_for(10ms);
    must(scales.open(options));
  }
  EXPECT_EQ(reports.next(), "stable 5000 g");
}

}  // namespace
}  // namespace tessaron::hardware
