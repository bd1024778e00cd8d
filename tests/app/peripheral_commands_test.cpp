#include "app/device_profile.h"
#include "support/app/safety_test.h"
#include "support/hardware/loopback_printer.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

class PrintingCommands : public SafetyTest {
 protected:
  void train(bool on) {
    auto profile = *app::load_device_profile(data_directory);
    profile.training = on ? std::optional(TrainingInfo{"2026-03-14T12:00:00Z", owner}) : std::nullopt;
    must(app::save_device_profile(data_directory, profile));
  }

  std::string drawer(const std::string& staff_id) {
    return fmt::format(R"({{"target":{},"actorStaffId":"{}"}})", target, staff_id);
  }

  LoopbackPrinter printer;
  const std::string target =
      fmt::format(R"({{"kind":"network","host":"127.0.0.1","port":{}}})", printer.port);
};

TEST_F(PrintingCommands, TrainingHeadsEveryJobWithItsBannerAndKeepsTheDrawerShut) {
  const auto job = fmt::format(R"({{"target":{},"ops":[{{"op":"feed","lines":2}}]}})", target);
  EXPECT_EQ(invoke("print_ops", job), nullptr);
  EXPECT_EQ(printer.next_job(), "1b401b6402");

  train(true);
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
  EXPECT_EQ(printer.next_job("", 0ms), "(nothing)");

  train(false);
  EXPECT_EQ(invoke("open_cash_drawer", drawer(owner)), nullptr);
  EXPECT_EQ(printer.next_job(), "1b700019ff");
}

class DeviceCommands : public AppTest {};

TEST_F(DeviceCommands, WorkBeforeSetUpAndAnswerTheirOwnTexts) {
  const TempDir dir;
  const std::string path = dir / "serial";
  const auto on = [&](std::string_view rest = "") { return fmt::format(R"({{"path":"{}"{}}})", path, rest); };

  EXPECT_EQ(invoke("close_scale", on()), nullptr);
  EXPECT_EQ(invoke("close_serial_scanner", on()), nullptr);
  EXPECT_THAT(failure("open_serial_scanner", on(R"(,"baud":9600,"idleMs":0)")),
              testing::StartsWith("could not open " + path + ": "));
  EXPECT_EQ(
      failure("query_printer", R"({"target":{"kind":"system","name":"x"},"payload":[16,4,1],"timeoutMs":0})"),
      "this printer is reached through the OS spooler, which cannot carry a reply");

  for (const auto* list :
       {"list_serial_ports", "list_system_printers", "list_usb_devices", "list_hid_scales"})
    EXPECT_NE(invoke(list).array(), nullptr) << list;
}

}  // namespace
}  // namespace tessaron::test
