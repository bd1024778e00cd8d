#include "app/device_profile.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using test::error_of;
using test::must;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class SettingUp : public test::AppTest {
 protected:
  void write_profile(std::string_view text) { must(write_file_atomically(profile_file, text)); }

  const fs::path profile_file = data_directory / "device.json";
};

TEST_F(SettingUp, MakesAMasterThatStartsAgainByItself) {
  EXPECT_EQ(answer("get_device_profile"), R"({"status":"ok","data":null})");
  EXPECT_EQ(answer("setup_master"), R"({"status":"ok","data":{"role":"master","dbFile":"tessaron.db"}})");
  EXPECT_EQ(must(read_file(profile_file)), "{\n  \"role\": \"master\",\n  \"dbFile\": \"tessaron.db\"\n}");
  EXPECT_EQ(fs::status(profile_file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(failure("setup_master"), "device already set up");

  must(start());
  EXPECT_EQ(failure("setup_master"), "device already set up");
  EXPECT_THAT(shell.emitted("tessaron://status"), ElementsAre("live", "live"));
  const auto events = shell.emitted("tessaron://event");
  ASSERT_EQ(events.size(), 2);
  EXPECT_EQ(events[1]["type"], "device.started");
}

TEST_F(SettingUp, CanBeRunAgainAfterTheDatabaseFailedToOpen) {
  must(write_file_atomically(data_directory / "tessaron.db", std::string(4096, 'x')));
  EXPECT_THAT(failure("setup_master"), StartsWith("could not start master: "));
  fs::remove(data_directory / "tessaron.db");
  EXPECT_EQ(invoke("setup_master")["role"], "master");
}

TEST_F(SettingUp, KeepsACopyOfAProfileThatDoesNotParse) {
  const std::string torn = R"({"role":"terminal","deviceToken":"abc)";
  write_profile(torn);
  must(start());
  EXPECT_TRUE(invoke("get_device_profile").is_null());
  invoke("setup_master");
  EXPECT_EQ(must(read_file(data_directory / "device.json.damaged")), torn);
}

TEST_F(SettingUp, IsRefusedInTraining) {
  write_profile(
      R"({"role":"master","training":{"startedAt":"2026-03-14T11:00:00Z","startedByStaffId":"ana"}})");
  EXPECT_EQ(failure("setup_master"),
            "ILLEGAL_STATE: setup master is not possible in training — leave training first");
}

TEST_F(SettingUp, NeverAnswersTheDeviceToken) {
  write_profile(R"(["kds","https://master:7355","d1",null,"secret"])");
  EXPECT_EQ(answer("get_device_profile"),
            R"({"status":"ok","data":{"role":"kds","masterUrl":"https://master:7355","deviceId":"d1"}})");
}

TEST_F(SettingUp, AnIncompleteReplicaProfileEndsTheStart) {
  for (const auto& [profile, why] : std::map<std::string, std::string>{
           {R"({"role":"Master"})", "profile has no master url"},
           {R"({"role":"kds","masterUrl":"u"})", "profile has no device token"},
           {R"({"role":"kds","masterUrl":"u","deviceToken":"t"})", "profile has no device id"},
       }) {
    write_profile(profile);
    EXPECT_EQ(error_of(start()), why);
  }
}

TEST_F(SettingUp, ASecondApplicationOnTheSameDirectoryIsRefused) {
  EXPECT_THAT(error_of(Application::open(shell, {.data_directory = data_directory})),
              HasSubstr("already running"));
}

TEST(DeviceProfile, ChoosesItsDatabaseFile) {
  EXPECT_EQ(profile_db_file_name({.role = "master"}), "tessaron.db");
  EXPECT_EQ(profile_db_file_name({.role = "master", .device_id = "d1"}), "replica.db");
  EXPECT_EQ(profile_db_file_name({.role = "terminal"}), "replica.db");
  EXPECT_EQ(profile_db_file_name({.role = "terminal", .db_file = "other.db"}), "other.db");
}

}  // namespace
}  // namespace tessaron::app
