#include <fcntl.h>
#include <termios.h>

#include <condition_variable>
#include <deque>

#include "base/encoding.h"
#include "hardware/fiscal_port.h"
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

TEST(FiscalPort, MovesFramesAndKeepsThePortOpenAtTheSameSpeed) {
  const test::TempDir dir;
  const std::string path = dir / "fiscal";
  FiscalPorts ports;
  EXPECT_EQ(error_of(ports.open(path, 115200)),
            "no device at " + path + " — check the cable, and that the device is switched on");
  // A path that never opened: writes and reads say so, and closing it is no error.
  EXPECT_EQ(error_of(ports.write(path, "x")), "fiscal port " + path + " is not open");
  EXPECT_EQ(error_of(ports.read(path, 0ms)), "fiscal port " + path + " is not open");
  ports.close(path);

  const SerialDevice device(path);
  must(ports.open(path, 115200));
  EXPECT_THAT(error_of(FiscalPorts().open(path, 115200)), HasSubstr("busy"));
  must(ports.write(path, "\x01\n\x03"));
  EXPECT_EQ(must(device.far_end.read_some(16, 30s)), "\x01\n\x03");

  // The same speed again leaves the open port as it is; another speed opens it afresh.
  const auto speed = [&] {
    termios settings{};
    tcgetattr(device.far_end.number(), &settings);
    return cfgetospeed(&settings);
  };
  termios changed{};
  tcgetattr(device.far_end.number(), &changed);
  cfsetspeed(&changed, B1200);
  tcsetattr(device.far_end.number(), TCSANOW, &changed);
  must(ports.open(path, 115200));
  EXPECT_EQ(speed(), B1200);
  must(ports.open(path, 9600));
  EXPECT_EQ(speed(), B9600);

  ports.close(path);
  EXPECT_EQ(error_of(ports.write(path, "x")), "fiscal port " + path + " is not open");
}

TEST(FiscalPort, ReadsAnAnswerToItsEndAndNoFurther) {
  const test::TempDir dir;
  const std::string path = dir / "fiscal";
  std::optional<SerialDevice> device(path);
  FiscalPorts ports;
  must(ports.open(path, 9600));

  // A time-out of 0 still looks once, and a silent line answers nothing.
  EXPECT_EQ(must(ports.read(path, 0ms)), "");
  device->send("\x16");
  EXPECT_EQ(must(ports.read(path, 0ms)), "\x16");

  // An answer that begins just before the deadline is read on past it until the line goes quiet.
  std::jthread talker([&] {
    std::this_thread::sleep_for(60ms);
    for (int count = 0; count < 40; ++count) {
      device->send("x");
      std::this_thread::sleep_for(5ms);
    }
  });
  EXPECT_GT(must(ports.read(path, 80ms)).size(), 20U);
  talker.join();
  while (!must(ports.read(path, 0ms)).empty()) {
  }

  // A line that never stops chattering ends a read at the bound; the rest waits for the next.
  device->send(std::string(6000, 'x'));
  EXPECT_EQ(must(ports.read(path, 30s)).size(), FiscalPorts::max_answer_bytes);
  EXPECT_EQ(must(ports.read(path, 30s)).size(), 6000 - FiscalPorts::max_answer_bytes);

  // The cable pulled: the read fails, and the port stays open for the driver to close. Plugged back in, the
  // same open finds the device again.
  device.reset();
  EXPECT_THAT(error_of(ports.read(path, 1s)), testing::StartsWith("reading from " + path + " failed: "));
  EXPECT_THAT(error_of(ports.read(path, 0ms)), testing::StartsWith("reading from " + path + " failed: "));
  device.emplace(path);
  must(ports.open(path, 9600));
  must(ports.write(path, "\x05"));
  EXPECT_EQ(must(device->far_end.read_some(16, 30s)), "\x05");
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
