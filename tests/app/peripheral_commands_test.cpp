/*
 * Checks the commands that reach hardware: receipt printing and the cash drawer against a loopback
 * network printer, and the fiscal port against pseudo-terminals linked at temporary paths. The
 * printing tests compare the exact bytes received, in hex, and also assert that nothing arrives
 * when a job is refused. The device tests run without setting up a master. The last one uses the
 * callback form of invoke, because it needs several calls in flight at once.
 */
#include <fcntl.h>

#include <future>

#include "app/device_profile.h"
#include "base/encoding.h"
#include "support/app/safety_test.h"
#include "support/hardware/loopback_printer.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

class PrintingCommands : public SafetyTest {
 protected:
  // Rewrites the stored device profile directly; the commands that follow pick the change up
  // without a restart.
  void train(bool on) {
    auto profile = *app::load_device_profile(data_directory);
    profile.training = on ? std::optional(TrainingInfo{"2026-03-14T12:00:00Z", owner}) : std::nullopt;
    must(app::save_device_profile(data_directory, profile));
  }

  std::string drawer(const std::string& staff_id) {
    return fmt::format(R"({{"target":{},"actorStaffId":"{}"}})", target, staff_id);
  }

  LoopbackPrinter printer;
  // Built from the port of the printer, so printer has to be declared first.
  const std::string target =
      fmt::format(R"({{"kind":"network","host":"127.0.0.1","port":{}}})", printer.port);
};

TEST_F(PrintingCommands, TrainingHeadsEveryJobWithItsBannerAndKeepsTheDrawerShut) {
  const auto job = fmt::format(R"({{"target":{},"ops":[{{"op":"feed","lines":2}}]}})", target);
  EXPECT_EQ(invoke("print_ops", job), nullptr);
  EXPECT_EQ(printer.next_job(), "1b401b6402");

  train(true);
  // Even a job without ops prints the banner, which follows the same 1b40 that opened the plain
  // job.
  invoke("print_ops", fmt::format(R"({{"target":{},"ops":[]}})", target));
  EXPECT_EQ(printer.next_job(),
            "1b40"
            "1b61011d21111b4501" +
                hex("TRAINING") +
                "1b64011b45001d21001b6100"
                "1b61011b4501" +
                hex("NOT A RECEIPT") +
                "1b64011b45001b6100"
                "1b6401");
  // The permission is asked for before training is mentioned, and neither lets a pulse out.
  EXPECT_THAT(failure("open_cash_drawer", drawer("nobody")), testing::StartsWith("FORBIDDEN: "));
  EXPECT_EQ(failure("open_cash_drawer", drawer(owner)),
            "ILLEGAL_STATE: the drawer does not open in training");
  // Asserts silence: neither refusal above may have sent anything to the printer.
  EXPECT_EQ(printer.next_job("", 0ms), "(nothing)");

  train(false);
  EXPECT_EQ(invoke("open_cash_drawer", drawer(owner)), nullptr);
  EXPECT_EQ(printer.next_job(), "1b700019ff");
}

TEST_F(PrintingCommands, AnOpGivenOneOfItsKeysTwiceIsRefusedAndNothingPrints) {
  const auto job = [&](std::string_view op) {
    return fmt::format(R"({{"target":{},"ops":[{}]}})", target, op);
  };
  // Neither value wins when a key is repeated. The column is matched loosely, since it depends on
  // the length of the target before it.
  EXPECT_THAT(
      failure("print_ops", job(R"({"op":"feed","lines":1,"lines":2})")),
      testing::MatchesRegex("invalid args `ops` for command `print_ops`: duplicate field `lines` at line 1 "
                            "column [0-9]+"));
  EXPECT_THAT(
      failure("print_ops", job(R"({"op":"cut","op":"feed","lines":2})")),
      testing::StartsWith("invalid args `ops` for command `print_ops`: duplicate field `op` at line 1 "));
  EXPECT_EQ(printer.next_job("", 0ms), "(nothing)");
}

// Adds nothing to AppTest; the name groups tests that work on a device not yet set up.
class DeviceCommands : public AppTest {};

TEST_F(DeviceCommands, WorkBeforeSetUpAndAnswerTheirOwnTexts) {
  const TempDir dir;
  const std::string path = dir / "serial";
  // The rest begins with its own comma, so that a call without further arguments still gives valid
  // JSON.
  const auto on = [&](std::string_view rest = "") { return fmt::format(R"({{"path":"{}"{}}})", path, rest); };

  // Base64 without its padding is refused before the port is looked up; the padded form gets past
  // that check and meets the closed port.
  EXPECT_EQ(failure("fiscal_port_write", on(R"(,"base64":"QQ")")), "frame bytes are not valid base64");
  EXPECT_EQ(failure("fiscal_port_write", on(R"(,"base64":"QQ==")")), "fiscal port " + path + " is not open");
  EXPECT_EQ(failure("fiscal_port_read", on(R"(,"timeoutMs":0)")), "fiscal port " + path + " is not open");
  // Closing a port that was not open succeeds, so callers can close without asking first.
  EXPECT_EQ(invoke("fiscal_port_close", on()), nullptr);
  EXPECT_EQ(failure("fiscal_port_open", on(R"(,"baud":9600)")),
            "no device at " + path + " — check the cable, and that the device is switched on");
  EXPECT_EQ(invoke("close_scale", on()), nullptr);
  EXPECT_EQ(invoke("close_serial_scanner", on()), nullptr);
  EXPECT_THAT(failure("open_serial_scanner", on(R"(,"baud":9600,"idleMs":0)")),
              testing::StartsWith("could not open " + path + ": "));
  EXPECT_EQ(
      failure("query_printer", R"({"target":{"kind":"system","name":"x"},"payload":[16,4,1],"timeoutMs":0})"),
      "this printer is reached through the OS spooler, which cannot carry a reply");

  // A pseudo-terminal stands in for the device.
  const hardware::Descriptor device(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK));
  // The other end of a pseudo-terminal cannot be opened until it is unlocked. The link then makes
  // the path that failed above lead to it.
  unlockpt(device.number());
  fs::create_symlink(ptsname(device.number()), path);
  EXPECT_EQ(invoke("fiscal_port_open", on(R"(,"baud":115200)")), nullptr);
  // With nothing waiting and no time to wait, a read answers an empty string, not an error.
  EXPECT_EQ(invoke("fiscal_port_read", on(R"(,"timeoutMs":0)")), "");
  invoke("fiscal_port_write", on(R"(,"base64":"AUEE")"));
  // The literal is split because a hex escape takes in all the hex digits after it, and the A
  // would be read as part of \x01.
  EXPECT_EQ(must(device.read_some(16, 10s)),
            "\x01"
            "A\x04");
  must(device.write_all("hi", 10s));
  EXPECT_EQ(invoke("fiscal_port_read", on(R"(,"timeoutMs":10000)")), "aGk=");
  // What is attached differs between machines, so an empty list is as good as a full one; it just
  // has to be a list.
  for (const auto* list :
       {"list_serial_ports", "list_system_printers", "list_usb_devices", "list_hid_scales"})
    EXPECT_NE(invoke(list).array(), nullptr) << list;
}

/// A pseudo-terminal at a path of the test's own.
struct FiscalLine {
  // The device member is opened before this body runs, so its number is ready to be unlocked and
  // linked.
  explicit FiscalLine(const fs::path& path) {
    unlockpt(device.number());
    fs::create_symlink(ptsname(device.number()), path);
  }

  hardware::Descriptor device{posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)};
};

TEST_F(DeviceCommands, FiscalPortCallsKeepTheirOrderOnEachPortAndWaitForNoOtherPort) {
  const TempDir dir;
  const std::string quiet = dir / "quiet";
  const std::string busy = dir / "busy";
  const FiscalLine quiet_line(quiet);
  const FiscalLine busy_line(busy);
  const auto on = [](const std::string& path, std::string_view rest) {
    return fmt::format(R"({{"path":"{}"{}}})", path, rest);
  };
  invoke("fiscal_port_open", on(quiet, R"(,"baud":9600)"));
  invoke("fiscal_port_open", on(busy, R"(,"baud":9600)"));

  // A long read on one port does not hold up the other port.
  std::promise<std::string> waited;
  auto read = waited.get_future();
  // Returns without waiting for the answer, so the read is still pending while the writes below go
  // out.
  application->invoke({"fiscal_port_read", on(quiet, R"(,"timeoutMs":2000)"), "main",
                       [&](std::string answer) { waited.set_value(std::move(answer)); }});
  // Writes sent without waiting for their answers reach the device in the order they were called.
  std::string sent;
  // Sized once and not grown afterwards, because the callbacks reach into it by index from
  // elsewhere.
  std::vector<std::promise<std::string>> written(64);
  for (std::size_t index = 0; index < written.size(); ++index) {
    // The 64 bytes run from '0' to 'o', all different, so any swap shows in the comparison.
    const std::string byte(1, static_cast<char>('0' + index));
    sent += byte;
    application->invoke({"fiscal_port_write", on(busy, fmt::format(R"(,"base64":"{}")", base64(byte))),
                         "main",
                         [&, index](std::string answer) { written[index].set_value(std::move(answer)); }});
  }
  for (auto& answer : written) EXPECT_EQ(answer.get_future().get(), R"({"status":"ok","data":null})");
  std::string received;
  while (received.size() < sent.size()) {
    const auto piece = must(busy_line.device.read_some(64, 10s));
    // Bytes may arrive in several pieces. An empty one ends the loop, so that a lost byte fails
    // the comparison instead of hanging the test.
    if (piece.empty()) break;
    received += piece;
  }
  EXPECT_EQ(received, sent);
  // All 64 writes have been answered while the two-second read is still waiting, which shows that
  // it did not hold them up.
  EXPECT_EQ(read.wait_for(0s), std::future_status::timeout);
  EXPECT_EQ(read.get(), R"({"status":"ok","data":""})");
}

}  // namespace
}  // namespace tessaron::test
