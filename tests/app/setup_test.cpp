/*
 * Covers how a device gets its role and how that role is kept in device.json. The SettingUp tests
 * run commands and starts against a real data directory, often after planting a profile there by
 * hand, and check both the answer and what is left on disk. The DeviceProfile tests need no
 * application: they read text into the struct, write it back and pick the database file from it.
 * The accepted forms and error texts pinned there are what the start and the commands rely on.
 */
#include "app/device_profile.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using test::error_of;
using test::must;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Begins with no profile on disk, so a test either runs a setup command or plants a profile first.
class SettingUp : public test::AppTest {
 protected:
  // Replaces the file behind the application's back; a test that needs it read at start-up calls
  // start() afterwards.
  void write_profile(std::string_view text) { must(write_file_atomically(profile_file, text)); }

  // Built from data_directory, which is a base class member and so already initialised at this
  // point.
  const fs::path profile_file = data_directory / "device.json";
};

TEST_F(SettingUp, MakesAMasterThatStartsAgainByItself) {
  EXPECT_EQ(answer("get_device_profile"), R"({"status":"ok","data":null})");
  EXPECT_EQ(answer("setup_master"), R"({"status":"ok","data":{"role":"master","dbFile":"tessaron.db"}})");
  EXPECT_EQ(must(read_file(profile_file)), "{\n  \"role\": \"master\",\n  \"dbFile\": \"tessaron.db\"\n}");
  // Readable and writable by the owner alone, since on a replica the same file holds the device
  // token.
  EXPECT_EQ(fs::status(profile_file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(failure("setup_master"), "device already set up");

  // Starting a second time on the same directory plays a relaunch: the role comes from the file,
  // with no setup command.
  must(start());
  EXPECT_EQ(failure("setup_master"), "device already set up");
  EXPECT_THAT(shell.emitted("tessaron://status"), ElementsAre("live", "live"));
  const auto events = shell.emitted("tessaron://event");
  // An assertion, because events[1] is read next.
  ASSERT_EQ(events.size(), 2);
  EXPECT_EQ(events[1]["type"], "device.started");
}

TEST_F(SettingUp, CanBeRunAgainAfterTheDatabaseFailedToOpen) {
  // A file of x's is not a database, so opening it fails after setup has begun.
  must(write_file_atomically(data_directory / "tessaron.db", std::string(4096, 'x')));
  EXPECT_THAT(failure("setup_master"), StartsWith("could not start master: "));
  fs::remove(data_directory / "tessaron.db");
  // This succeeds only because the failed attempt left no profile; otherwise the answer would be
  // "device already set up".
  EXPECT_EQ(invoke("setup_master")["role"], "master");
}

TEST_F(SettingUp, KeepsACopyOfAProfileThatDoesNotParse) {
  // Cut off in the middle of the token, as an interrupted write might leave it.
  const std::string torn = R"({"role":"terminal","deviceToken":"abc)";
  write_profile(torn);
  must(start());
  EXPECT_TRUE(invoke("get_device_profile").is_null());
  // Setup writes a new device.json, so the unreadable text has to be under another name by then or
  // it would be lost.
  invoke("setup_master");
  EXPECT_EQ(must(read_file(data_directory / "device.json.damaged")), torn);
}

TEST_F(SettingUp, NoRoleChangesInTraining) {
  // No start() follows, so the commands must find the training span by reading the file
  // themselves.
  write_profile(
      R"({"role":"master","training":{"startedAt":"2026-03-14T11:00:00Z","startedByStaffId":"ana"}})");
  // The arguments are complete for each command, so a refusal comes from training and not from a
  // field left out.
  const std::string pairing = R"("masterUrl":"https://127.0.0.1:1","code":"123456","deviceName":"Bar")";
  const std::string pin = R"("staffId":"ana","pinProof":"00")";
  for (const auto& [command, arguments, label] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"setup_master", "{}", "setup master"},
           {"setup_replica", "{" + pairing + R"(,"role":"kds"})", "setup replica"},
           {"promote_to_master", "{" + pin + "}", "promote to master"},
           {"set_master_url", R"({"masterUrl":"127.0.0.1:1"})", "set master url"},
           {"rejoin_as_replica", "{" + pairing + "," + pin + "}", "rejoin as replica"},
           {"reset_device", "{}", "reset device"}}) {
    EXPECT_EQ(failure(command, arguments),
              "ILLEGAL_STATE: " + label + " is not possible in training — leave training first");
  }
  // A reset_device that got through would have taken the profile with it.
  EXPECT_TRUE(fs::exists(profile_file));
}

TEST_F(SettingUp, PairsOnlyOverTls) {
  // Over plain HTTP, anyone on the way could read the token and answer as the master.
  for (const auto* address : {"http://127.0.0.1:1", "127.0.0.1:1"}) {
    // An address without a scheme is refused like http, not assumed to be https.
    EXPECT_EQ(failure("setup_replica", fmt::format(R"({{"masterUrl":"{}","code":"123456","deviceName":"Bar",)"
                                                   R"("role":"terminal"}})",
                                                   address)),
              "a master is reached over https only");
  }
  EXPECT_FALSE(fs::exists(profile_file));
}

TEST_F(SettingUp, NeverAnswersTheDeviceToken) {
  // A profile may also be an array with its fields in order: role, master URL, device id, device
  // name, token. The answer drops the token and leaves out the null name.
  write_profile(R"(["kds","https://master:7355","d1",null,"secret"])");
  EXPECT_EQ(answer("get_device_profile"),
            R"({"status":"ok","data":{"role":"kds","masterUrl":"https://master:7355","deviceId":"d1"}})");
}

TEST_F(SettingUp, AnIncompleteReplicaProfileEndsTheStart) {
  // Each row supplies what the one before lacked, which fixes the order of the checks: URL, token,
  // id. "Master" with a capital is not the master role, so it is held to the replica's
  // requirements.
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
  // The fixture's own application is still open on this directory, so the second one is turned
  // away even within one process.
  EXPECT_THAT(error_of(Application::open(shell, {.data_directory = data_directory})),
              HasSubstr("already running"));
}

/// The profile that `text` reads as, in the form of the file, or why it does not read.
std::string as_file(std::string_view text) {
  const auto profile = json::from_text<DeviceProfile>(text);
  return profile ? json::to_text(*profile, json::Layout::Indented) : profile.error().message;
}

TEST(DeviceProfile, ReadsWhatEveryVersionWroteAndWritesOnlyWhatItHolds) {
  // Unknown keys are skipped and names are case-sensitive, so "Role" does not override "role".
  // Nulls read as absent and are not written back. A short array leaves the remaining fields
  // unset, but role is required. Columns count from 1: in the ten-entry array "kds" and eight
  // nulls fill the nine fields, and column 48 is where the tenth entry starts. A repeated key is
  // an error even if its first value was null.
  for (
      const auto& [text, file] : std::map<std::string, std::string>{
          {R"({"role":"master"})", "{\n  \"role\": \"master\"\n}"},
          {R"({"role":"kds","masterUrl":null,"training":null,"dbFile":null})", "{\n  \"role\": \"kds\"\n}"},
          {R"({"role":"terminal","Role":"master","extra":{"a":[1]}})", "{\n  \"role\": \"terminal\"\n}"},
          {R"(["terminal","https://m:7355"])",
           "{\n  \"role\": \"terminal\",\n  \"masterUrl\": \"https://m:7355\"\n}"},
          {R"({"role":"master","lastTraining":["2026-03-14T11:00:00Z","ana"]} )",
           "{\n  \"role\": \"master\",\n  \"lastTraining\": {\n    \"startedAt\": \"2026-03-14T11:00:00Z\",\n"
           "    \"startedByStaffId\": \"ana\"\n  }\n}"},
          {"{}", "missing field `role` at line 1 column 2"},
          {R"({"role":null})", "invalid type: null, expected a string at line 1 column 12"},
          {R"({"role":"kds","deviceId":null,"deviceId":"d"})",
           "duplicate field `deviceId` at line 1 column 40"},
          {"[]", "invalid length 0, expected struct DeviceProfile with 9 elements at line 1 column 2"},
          {R"(["kds",null,null,null,null,null,null,null,null,null])",
           "trailing characters at line 1 column 48"},
          {R"({"role":"kds"} {})", "trailing characters at line 1 column 16"},
          {R"({"role":"master","training":{"startedByStaffId":"ana"}})",
           "missing field `startedAt` at line 1 column 54"},
      }) {
    EXPECT_EQ(as_file(text), file) << text;
  }

  // Sets each of the nine fields, so one forgotten by the reader or the writer would show in the
  // round trip.
  const DeviceProfile whole{
      .role = "terminal",
      .master_url = "https://m:7355",
      .device_id = "d1",
      .device_name = "Bar",
      .device_token = "t",
      .master_cert_sha256 = "ab",
      .db_file = "replica.db",
      .training = TrainingInfo{.started_at = "a", .started_by_staff_id = "s"},
      .last_training = TrainingInfo{.started_at = "a", .started_by_staff_id = "s", .ended_at = "b"}};
  const auto file = json::to_text(whole, json::Layout::Indented);
  EXPECT_EQ(as_file(file), file);
  // The round trip alone would also pass if both directions used the same wrong name, so the names
  // and their order are spelled out here.
  EXPECT_EQ(
      json::to_text(whole),
      R"({"role":"terminal","masterUrl":"https://m:7355","deviceId":"d1","deviceName":"Bar","deviceToken":"t",)"
      R"("masterCertSha256":"ab","dbFile":"replica.db","training":{"startedAt":"a","startedByStaffId":"s"},)"
      R"("lastTraining":{"startedAt":"a","startedByStaffId":"s","endedAt":"b"}})");
}

TEST(DeviceProfile, ChoosesItsDatabaseFile) {
  // A name in the profile wins. Otherwise only a master without a device id gets tessaron.db; one
  // that has an id uses replica.db, as a terminal does.
  EXPECT_EQ(profile_db_file_name({.role = "master"}), "tessaron.db");
  EXPECT_EQ(profile_db_file_name({.role = "master", .device_id = "d1"}), "replica.db");
  EXPECT_EQ(profile_db_file_name({.role = "terminal"}), "replica.db");
  EXPECT_EQ(profile_db_file_name({.role = "terminal", .db_file = "other.db"}), "other.db");
}

}  // namespace
}  // namespace tessaron::app
