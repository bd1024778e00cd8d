// What a device keeps for itself: the password of the venue's mail server, a camera's password and the fiscal
// printer's operator password, each in the device's secret store. With the log at its most detailed, each is
// stored, used, refused and typed wrong, and none of it may then be found on any road out of the device.

#include <pty.h>
#include <unistd.h>

#include <mutex>

#include "base/encoding.h"
#include "base/log.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "lan/master/copies.h"
#include "support/app/app_test.h"
#include "support/app/mail_server.h"
#include "support/scripted_peer.h"

namespace tessaron::test {
namespace {

using testing::HasSubstr;
using Reply = ScriptedPeer::Reply;

constexpr std::string_view smtp_password = "smtp-Pw-4471-ocelot";
constexpr std::string_view smtp_typo = "smtp-typo-8812-finch";
constexpr std::string_view camera_password = "cam-Pw-9925-heron";
constexpr std::string_view camera_typo = "cam-typo-5521-egret";
constexpr std::string_view fiscal_password = "fiscal-Pw-3160";

/// A secret as it may travel: itself, and the two sign-ins that carry it in base64 (HTTP's Basic, and SMTP's
/// PLAIN, which the server's own log might echo).
std::vector<std::string> forms_of(std::string_view secret) {
  return {std::string(secret), base64(fmt::format("ana:{}", secret)),
          base64(fmt::format("{}ana{}{}", '\0', '\0', secret))};
}

class DeviceSecrets : public AppTest {
 protected:
  DeviceSecrets() { log::set_level(log::Level::Trace); }
  ~DeviceSecrets() override { log::set_level(log::Level::Info); }

  /// The answer, kept for the road of answers unless it is the store's own.
  std::string said(const std::string& command, const json::Object& arguments) {
    const auto text = answer(command, json::to_text(arguments));
    if (command != "store_get") answers += text + "\n";
    return text;
  }

  /// Every copy that a device of `role` takes of this master: the snapshot and the reference data.
  std::string copies_for(DeviceRole role) {
    std::string text;
    const auto sink = [&](std::string_view piece) -> Result<> {
      text += piece;
      return {};
    };
    with_engine([&](engine::Engine& engine) {
      must(engine.readers().read([&](db::Connection& reader) -> Result<> {
        TRY(lan::write_snapshot(reader, engine.epoch(), role, sink));
        return lan::write_reference_data(reader, TRY(lan::reference_data_for_role(reader, role)), sink);
      }));
      return 0;
    });
    return text;
  }

  std::string every_file() {
    std::string text;
    for (const auto& entry : fs::recursive_directory_iterator(home.path())) {
      if (entry.is_regular_file()) text += must(read_file(entry.path())) + "\n";
    }
    return text;
  }

  std::string answers;
  std::mutex mutex;
  std::string heard;
  const log::Listener listener{[this](log::Level, std::string_view line) {
    const std::lock_guard lock(mutex);
    heard.append(line).append("\n");
  }};
};

TEST_F(DeviceSecrets, NoneIsFoundInTheLogTheFilesTheCopiesTheAnswersOrTheWindows) {
  const MailServer mail({.users = {fmt::format("ana:{}", smtp_password)}});
  outside_reach.authority_file = mail.authority();
  must(start());
  invoke("setup_master");

  // The mail server: stored, signed in with, and refused when mistyped.
  said("store_set", {{"key", "email_credential_smtp"}, {"value", smtp_password}});
  EXPECT_THAT(said("store_get", {{"key", "email_credential_smtp"}}), HasSubstr(smtp_password));
  const auto send = [&](std::string_view secret) {
    return said("email_smtp_send", {{"config", json::Object{{"host", "localhost"},
                                                            {"port", mail.port},
                                                            {"security", "starttls"},
                                                            {"username", "ana"}}},
                                    {"secret", secret},
                                    {"message", json::Object{{"from", "till@harbour.example"},
                                                             {"to", "guest@example.com"},
                                                             {"subject", "Receipt 17"},
                                                             {"text", "Thank you."}}}});
  };
  EXPECT_THAT(send(smtp_password), HasSubstr(R"("status":"ok")"));
  EXPECT_THAT(send(smtp_typo), HasSubstr("535"));

  // A camera: stored, let in over HTTP, refused when mistyped, and refused over RTSP.
  said("store_set", {{"key", "camera_credential_door"}, {"value", camera_password}});
  const auto basic = "Authorization: Basic " + base64(fmt::format("ana:{}", camera_password));
  ScriptedPeer camera([&](std::size_t, const std::string& request) {
    if (!request.contains(basic))
      return Reply{
          "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\nContent-Length: 0\r\n\r\n"};
    return Reply{"HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 3\r\n\r\n\xff\xd8\xff"};
  });
  const auto snap = [&](std::string_view secret) {
    return said("camera_http",
                {{"request", json::Array{fmt::format("http://127.0.0.1:{}/snap.jpg", camera.port), "GET",
                                         json::Array{}, nullptr, false, nullptr, "ana", secret}}});
  };
  EXPECT_THAT(snap(camera_password), HasSubstr(R"("status":200)"));
  EXPECT_THAT(snap(camera_typo), HasSubstr(R"("status":401)"));
  ScriptedPeer stream([](std::size_t, const std::string&) {
    return Reply{
        "RTSP/1.0 401 Unauthorized\r\nCSeq: 1\r\nWWW-Authenticate: Digest realm=\"cam\", nonce=\"n1\"\r\n\r\n"};
  });
  EXPECT_THAT(said("camera_rtsp",
                   {{"request", json::Object{{"url", fmt::format("rtsp://127.0.0.1:{}/live", stream.port)},
                                             {"method", "describe"},
                                             {"username", "ana"},
                                             {"password", camera_password}}}}),
              HasSubstr(R"("status":401)"));

  // A password pasted into an address, to a camera that is not there.
  for (const auto* scheme : {"http", "rtsp"}) {
    const auto command = fmt::format("camera_{}", scheme);
    const auto url = fmt::format("{}://ana:{}@127.0.0.1:1/live", scheme, camera_password);
    const json::Value request =
        command == "camera_http"
            ? json::Value(json::Array{url, "GET", json::Array{}, nullptr, false, nullptr, nullptr, nullptr})
            : json::Value(json::Object{{"url", url}, {"method", "describe"}});
    EXPECT_THAT(said(command, {{"request", request}}), HasSubstr(R"("status":"error")")) << command;
  }

  // The fiscal printer: stored, sent to the device in the frame that opens a receipt, and sent to a port that
  // is not there.
  said("store_set",
       {{"key", "fiscal_operator_credential"}, {"value", json::Object{{"password", fiscal_password}}}});
  int printer = -1;
  int port = -1;
  char port_name[256] = {};
  ASSERT_EQ(::openpty(&printer, &port, port_name, nullptr, nullptr), 0);
  const ScopeExit close_pty([&] {
    ::close(printer);
    ::close(port);
  });
  const auto frame = base64(fmt::format("\x01\x2a\x20\x30{}{}\x05", "1,", fiscal_password));
  EXPECT_THAT(said("fiscal_port_open", {{"path", port_name}, {"baud", 115200}}),
              HasSubstr(R"("status":"ok")"));
  EXPECT_THAT(said("fiscal_port_write", {{"path", port_name}, {"base64", frame}}),
              HasSubstr(R"("status":"ok")"));
  std::string received(64, '\0');
  received.resize(
      static_cast<std::size_t>(std::max<ssize_t>(0, ::read(printer, received.data(), received.size()))));
  EXPECT_THAT(received, HasSubstr(fiscal_password));
  said("fiscal_port_close", {{"path", port_name}});
  EXPECT_THAT(said("fiscal_port_write", {{"path", "/dev/null/fiscal"}, {"base64", frame}}),
              HasSubstr(R"("status":"error")"));

  invoke("create_backup");
  const auto log_text = [&] {
    const std::lock_guard lock(mutex);
    return heard;
  }();
  const std::vector<std::pair<std::string, std::string>> roads{
      {"the log at its most detailed level", log_text},
      {"the device's files, its backup among them", every_file()},
      {"what a terminal is sent", copies_for(DeviceRole::Terminal)},
      {"what a kiosk is sent", copies_for(DeviceRole::Kiosk)},
      {"every answer but the store's", answers},
      {"what the windows are told", join(shell.broadcasts(), "\n")},
  };
  for (const auto& [road, text] : roads) {
    EXPECT_FALSE(text.empty()) << road;
    for (const auto secret : {smtp_password, smtp_typo, camera_password, camera_typo, fiscal_password}) {
      // Not the text itself on failure: it holds whole databases.
      for (const auto& form : forms_of(secret)) EXPECT_FALSE(text.contains(form)) << road << ": " << form;
    }
  }
}

}  // namespace
}  // namespace tessaron::test
