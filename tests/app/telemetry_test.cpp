/*
 * Calls the telemetry commands through the app and checks both their answers and what they leave
 * behind. The first group of tests watches install.json and the log, the second writes rows
 * straight into the database and asks for the figures again, and the third lets reports travel
 * over TLS to a server on loopback and compares what arrives. Time comes from the test clock,
 * which stands at 2026-03-14T12:00:00Z until a test moves it, so dates and the seven-day limit can
 * be checked to the second.
 */
#include <future>
#include <regex>
#include <thread>

#include "base/log.h"
#include "engine/core/engine.h"
#include "net/server.h"
#include "storage/install_identity.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

using testing::HasSubstr;

class InstallIdentityFile : public AppTest {
 protected:
  fs::path file() const { return data_directory / "install.json"; }

  /// The warnings logged while `work` runs.
  template <class Work>
  std::vector<std::string> warnings_during(Work work) {
    std::vector<std::string> logged;
    std::mutex mutex;
    // Declared after the vector and the mutex it captures by reference, so it is destroyed before
    // them and cannot be called with either one gone.
    const log::Listener listener([&](log::Level level, std::string_view line) {
      const std::lock_guard lock(mutex);
      if (level == log::Level::Warn) logged.emplace_back(line);
    });
    work();
    return logged;
  }
};

TEST_F(InstallIdentityFile, IsMintedOnceAndReadBackAsStored) {
  const auto warnings = warnings_during([&] {
    const auto first = invoke("telemetry_install");
    // The fixed 4 and the [89ab] are the version and variant digits of a random UUID; letters must
    // be lower case in a minted id.
    EXPECT_TRUE(
        std::regex_match(first["installId"].string_or(),
                         std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(first["createdAt"], "2026-03-14T12:00:00Z");
    EXPECT_EQ(first["os"], "linux");
    // The file holds just the id and its creation time. The os in the answer is not stored with
    // them.
    EXPECT_EQ(must(read_file(file())), fmt::format("{{\n  \"installId\": \"{}\",\n  \"createdAt\": "
                                                   "\"2026-03-14T12:00:00Z\"\n}}",
                                                   first["installId"].string_or()));
    // If createdAt were taken from the clock on each call, the answer three days later would
    // differ.
    clock.advance(std::chrono::days(3));
    EXPECT_EQ(invoke("telemetry_install"), first);
  });
  EXPECT_TRUE(warnings.empty());

  // Capitals, braces and a createdAt that is no date are all accepted, and the answer repeats them
  // unchanged. The file must also keep its exact bytes, so reading does not tidy it.
  const std::string braced =
      R"({"installId":"{0F8C6D1A-3B2E-4C5D-9E7F-A1B2C3D4E5F6}","createdAt":"yesterday"})";
  must(write_file_atomically(file(), braced));
  EXPECT_EQ(answer("telemetry_install"),
            R"({"status":"ok","data":{"installId":"{0F8C6D1A-3B2E-4C5D-9E7F-A1B2C3D4E5F6}",)"
            R"("createdAt":"yesterday","os":"linux","arch":"x86_64"}})");
  EXPECT_EQ(must(read_file(file())), braced);
}

TEST_F(InstallIdentityFile, TwoFirstReadsAtOnceMintOneId) {
  for (int round = 0; round < 20; ++round) {
    // Without the file, the four readers of this round compete to mint the first id. Twenty rounds
    // give a rare interleaving more chances to show up.
    fs::remove(file());
    std::vector<std::future<json::Value>> reads;
    for (int reader = 0; reader < 4; ++reader)
      reads.push_back(
          std::async(std::launch::async, [&] { return invoke("telemetry_install")["installId"]; }));
    // get() waits for its reader. If two readers had each minted, at least one of the other
    // answers would differ from this one.
    const auto first = reads[0].get();
    for (std::size_t reader = 1; reader < reads.size(); ++reader) EXPECT_EQ(reads[reader].get(), first);
    // Equal answers are not enough: the id handed out must also be the one on disk, or the next
    // read would return another.
    EXPECT_THAT(must(read_file(file())), HasSubstr(first.string_or()));
  }
}

TEST_F(InstallIdentityFile, ADamagedFileIsReplacedWithOneWarning) {
  // In turn: an id that is no UUID, an empty createdAt, a missing createdAt, JSON cut off halfway,
  // and bytes that are not valid UTF-8.
  for (const std::string damaged : {
           R"({"installId":"not-a-uuid","createdAt":"2026-01-01T00:00:00Z"})",
           R"({"installId":"0f8c6d1a-3b2e-4c5d-9e7f-a1b2c3d4e5f6","createdAt":""})",
           R"({"installId":"0f8c6d1a-3b2e-4c5d-9e7f-a1b2c3d4e5f6"})",
           R"({"installId":"0f8c6d1a-3b2e-4c5d-9e7f-a1b2c3d4e5f6","createdAt":)",
           "\xff\xfe",
       }) {
    must(write_file_atomically(file(), damaged));
    json::Value minted;
    const auto warnings = warnings_during([&] { minted = invoke("telemetry_install"); });
    // The bytes that are not UTF-8 are replaced like the others, but without a warning.
    EXPECT_EQ(warnings.size(), damaged == "\xff\xfe" ? 0u : 1u) << damaged;
    if (!warnings.empty()) {
      EXPECT_EQ(warnings[0], "install.json was unreadable — minting a new install id");
    }
    // An id that is still legible is given up as well when createdAt is empty, missing or cut off.
    EXPECT_NE(minted["installId"], "0f8c6d1a-3b2e-4c5d-9e7f-a1b2c3d4e5f6");
    // Reading again gives the same id, which shows that the replacement reached the file and is
    // accepted there.
    EXPECT_EQ(invoke("telemetry_install"), minted) << damaged;
  }
}

// The null profile shows that the device is not set up. The command still gets as far as the file
// system, and its failure is answered to the caller.
TEST_F(InstallIdentityFile, WorksBeforeSetUpAndAnswersWhyItCouldNotWrite) {
  EXPECT_TRUE(invoke("get_device_profile").is_null());
  fs::create_directories(file());  // a directory where the file belongs cannot be replaced
  EXPECT_THAT(failure("telemetry_install"), testing::StartsWith("could not read the install id: "));
}

TEST_F(InstallIdentityFile, GoesWithTheDeviceReset) {
  invoke("setup_master");
  const auto before = invoke("telemetry_install");
  invoke("reset_device");
  must(start());
  // Compares the ids alone, because the clock has not moved and createdAt could be the same for
  // both.
  EXPECT_NE(invoke("telemetry_install")["installId"], before["installId"]);
}

class UsageFigures : public AppTest {
 protected:
  UsageFigures() { invoke("setup_master"); }

  void sql(const std::string& statement) {
    with_engine([&](engine::Engine& engine) {
      must(engine.write_unlogged([&](db::Connection& db) { return db.run(statement); }));
    });
  }

  // The closing time doubles as the row's id, which lets a test delete a session by the time it
  // was given.
  void close_register_at(std::string_view closed_at) {
    sql(fmt::format(
        "INSERT INTO register_sessions (id, business_date, device_id, opened_by_staff_id, opened_at, "
        "opening_float_minor, closed_at) VALUES ('{0}', '2026-03-01', 'master', 'ana', "
        "'2026-03-01T08:00:00Z', 0, '{0}')",
        closed_at));
  }
};

// With no session, or with one that is still open, the register counts as unused. A closing time
// that cannot be parsed still counts as a past close, so the answer becomes idle.
TEST_F(UsageFigures, ActivityCountsSevenDaysToTheSecond) {
  EXPECT_EQ(invoke("telemetry_activity"), "unused");
  sql("INSERT INTO register_sessions (id, business_date, device_id, opened_by_staff_id, opened_at, "
      "opening_float_minor) VALUES ('open', '2026-03-14', 'master', 'ana', '2026-03-14T08:00:00Z', 0)");
  EXPECT_EQ(invoke("telemetry_activity"), "unused");

  close_register_at("someday");
  EXPECT_EQ(invoke("telemetry_activity"), "idle");
  sql("DELETE FROM register_sessions WHERE id = 'someday'");

  // Seven days after this close is 2026-03-14T12:00:00Z. That second is still active and the next
  // one is idle.
  close_register_at("2026-03-07T12:00:00+00:00");
  for (const auto& [now, activity] : std::vector<std::pair<std::string, std::string>>{
           {"2026-03-14T11:00:00Z", "active"},
           {"2026-03-14T12:00:00Z", "active"},
           {"2026-03-14T12:00:01Z", "idle"},
           {"2026-03-01T00:00:00Z", "active"},  // closed after now
       }) {
    clock.set(*parse_timestamp(now));
    EXPECT_EQ(invoke("telemetry_activity"), activity) << now;
  }
  // A space for the T and a small z are read too. Seven days later to the second is still active,
  // and it must be due to this close, since the one of 7 March is by then over twelve days old.
  close_register_at("2026-03-13 09:00:00z");
  clock.set(*parse_timestamp("2026-03-20T09:00:00Z"));
  EXPECT_EQ(invoke("telemetry_activity"), "active");
}

TEST_F(UsageFigures, SizesCountTheCatalogIndexAndActiveStaff) {
  const auto before = invoke("telemetry_sizes");
  sql("INSERT INTO staff (id, name, role, active) VALUES ('a', 'A', 'waiter', 1), ('b', 'B', 'waiter', 0), "
      "('c', 'C', 'waiter', 1)");
  sql("INSERT INTO catalog_items (brand, catalog_item_id, section_id, payload) VALUES "
      "('one', 'tea', 's', '{}'), ('two', 'tea', 's', '{}')");
  const auto after = invoke("telemetry_sizes");
  // The same item id under two brands counts twice.
  EXPECT_EQ(after["catalogItems"].integer(), *before["catalogItems"].integer() + 2);
  // Three people are added but the figure grows by two, as 'b' is not active.
  EXPECT_EQ(after["staff"].integer(), *before["staff"].integer() + 2);
}

// A paired device is refused the figures and the sending, yet it still answers its install id.
TEST_F(UsageFigures, AreTheMastersAlone) {
  start_as_paired();
  EXPECT_EQ(failure("telemetry_activity"), "master-only operation");
  EXPECT_EQ(failure("telemetry_sizes"), "master-only operation");
  EXPECT_EQ(failure("telemetry_send", R"({"report":"{}"})"), "master-only operation");
  EXPECT_EQ(invoke("telemetry_install")["os"], "linux");
}

/// A master whose usage reports go to a local stand-in of the maker's service.
class UsageReportSending : public AppTest {
 protected:
  // The host name is mapped to the loopback port and the certificate written as the authority
  // before start(), so the app started here has both.
  UsageReportSending() {
    const auto authority = home / "authority.pem";
    must(write_file_atomically(authority, identity.certificate_pem));
    outside_reach = {.loopback_hosts = {{"usage.tessaron.app", service->port()}},
                     .authority_file = authority.string()};
    must(start());
    invoke("setup_master");
  }

  std::string send(std::string_view report, int timeout_ms = 2'000) {
    return answer("telemetry_send",
                  fmt::format(R"({{"report":{},"timeoutMs":{}}})", json::quote(report), timeout_ms));
  }

  // The order of these members matters: service comes last, so it is built after the identity it
  // needs and the state its handler uses, and it is destroyed before them.
  const net::TlsIdentity identity = must(net::make_self_signed_identity("usage.tessaron.app"));
  std::mutex mutex;
  std::vector<std::string> arrived;
  std::atomic<int> status = 200;
  std::atomic<int> delay_ms = 0;
  std::unique_ptr<net::Server> service =
      must(net::Server::start({.tls = identity}, [this](const net::Request& request) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms.load()));
        const std::lock_guard lock(mutex);
        arrived.push_back(fmt::format("{} {} {} {}", request.method, request.path,
                                      request.header("content-type"), request.body));
        return net::Response::text(status, "");
      }));
};

TEST_F(UsageReportSending, PostsTheReportAsWrittenAndAnswersTheStatus) {
  const std::string report = R"({"v":1,"installId":"x","sentAt":"2026-03-14T12:00:00.000Z"})";
  EXPECT_EQ(send(report), R"({"status":"ok","data":200})");
  status = 500;
  // A 500 is still an "ok" answer: the command succeeds once the service has replied, and passes
  // the status on. The two arrivals below show that it is not sent again.
  EXPECT_EQ(send(report), R"({"status":"ok","data":500})");
  const std::lock_guard lock(mutex);
  EXPECT_THAT(arrived, testing::ElementsAre("POST /v1/telemetry application/json " + report,
                                            "POST /v1/telemetry application/json " + report));
}

TEST_F(UsageReportSending, FailsWhenNoAnswerComesInTime) {
  delay_ms = 1'500;
  EXPECT_THAT(send("{}", 300), HasSubstr(R"("message":"timed out after 300 ms")"));
  // With the server gone there is nobody to connect to. The two calls after the next one are still
  // refused for the report itself: an array is no object, and 20,002 bytes are too many even
  // around a valid one.
  service.reset();
  EXPECT_THAT(send("{}"), HasSubstr(R"({"status":"error")"));
  EXPECT_THAT(send("[1]"), HasSubstr("a usage report is one small JSON object"));
  EXPECT_THAT(send(std::string(20'000, ' ') + "{}"), HasSubstr("a usage report is one small JSON object"));
}

TEST_F(UsageReportSending, TrustsNoOtherCertificate) {
  // Same host name, different key. After the restart the app trusts this certificate while the
  // server still shows its own, so the connection must fail before a request reaches the handler.
  const auto stranger = must(net::make_self_signed_identity("usage.tessaron.app"));
  must(write_file_atomically(home / "authority.pem", stranger.certificate_pem));
  must(start());
  EXPECT_THAT(send("{}"), HasSubstr(R"({"status":"error")"));
  const std::lock_guard lock(mutex);
  EXPECT_TRUE(arrived.empty());
}

}  // namespace
}  // namespace tessaron::test
