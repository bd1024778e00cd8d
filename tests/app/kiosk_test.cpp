/*
 * Exercises the kiosk commands: the maintenance door with the power and leave actions behind it,
 * then the films a kiosk plays. A code tried at the door is checked against the hash in
 * `venue_config`; misses are kept in `kiosk-door.json`, which outlasts a restart, while a right
 * code opens a grant that leaving and power actions need. Films arrive in pieces on the master,
 * named by the SHA-256 of their bytes, and can be read once finished. The door tests move the
 * fixture's clock by hand, so long waits cost no time.
 */
#include <gmock/gmock.h>

#include <future>

#include "app/device_profile.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "catalogue_signature.h"
#include "config/pin_hash.h"
#include "db/connection.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using namespace std::chrono_literals;
using test::must;

// The list pins the exact spelling of names, argument types and answers, so a change to a kiosk
// command's interface has to be made here as well.
TEST(KioskCatalogue, NamesArgumentsAndAnswersAreThoseTheKioskScreensCall) {
  constexpr std::string_view expected[] = {
      "get_kiosk_maintenance_latest() -> list of KioskMaintenanceLatest or CommandFailure",
      "set_kiosk_maintenance_code(actorStaffId: string, code: optional string) -> list of Event or "
      "CommandFailure",
      "kiosk_lock_engage() -> unit or CommandFailure",
      "kiosk_door_open(code: string) -> DoorOutcome or CommandFailure",
      "kiosk_leave() -> unit or CommandFailure",
      "kiosk_power(action: KioskPower) -> unit or CommandFailure",
      "kiosk_device_facts() -> KioskDeviceFacts or CommandFailure",
      "kiosk_media_begin(sha: string) -> unit or CommandFailure",
      "kiosk_media_append(sha: string, offset: u32, base64: string) -> u32 or CommandFailure",
      "kiosk_media_finish(sha: string) -> bool or CommandFailure",
      "kiosk_media_held(shas: list of string) -> plain list of (string, u32)",
      "kiosk_media_read(sha: string, offset: u32, len: u32) -> optional string or CommandFailure",
      "kiosk_media_fetch(sha: string) -> bool or CommandFailure",
      "kiosk_media_prune(keep: list of string) -> u32 or CommandFailure",
  };
  expect_signatures(expected);
}

/// A kiosk of a master that is out of reach, holding the venue's maintenance code as a terminal copy would.
/// The system it would switch off is a stand-in that says yes.
class KioskDevice : public test::AppTest {
 protected:
  KioskDevice() { start_as_paired("kiosk", "kiosk-1", "Kiosk"); }

  // Writes the setting straight into the database and stores the text as given, so a test can also
  // plant an empty code or one that is not a proper hash.
  void store_code(const std::string& stored) {
    const auto lease = application->runtime().lease();
    must(lease.role()->with_database([&](db::Connection& db) {
      return db.run("INSERT OR REPLACE INTO venue_config (key, value) VALUES ('kiosk.maintenanceCode', ?1)",
                    stored);
    }));
  }

  std::string door(std::string_view code) {
    return answer("kiosk_door_open", fmt::format(R"({{"code":"{}"}})", code));
  }

  std::string door_file() { return read_file(data_directory / "kiosk-door.json").value_or("none"); }

  /// What the shell was asked to do with the computer, one word each.
  std::string power_asked() const {
    std::string asked;
    for (const auto action : shell.power_asked)
      asked += action == platform::PowerAction::Reboot ? "reboot " : "poweroff ";
    return asked;
  }
};

// A miss or a shut door is still a successful answer, with the outcome in `data`; failures use
// another envelope.
std::string outcome(std::string_view data) {
  return fmt::format(R"({{"status":"ok","data":{}}})", data);
}

TEST_F(KioskDevice, TheDoorShutsForLongerWithEachMissAndOnlyTheRightCodeResetsIt) {
  // With no code stored the try is not a miss: the four that follow are still free and the fifth
  // shuts the door.
  EXPECT_EQ(door("123456"), outcome(R"({"kind":"noCode"})"));
  store_code(config::hash_kiosk_code("246810"));

  for (int miss = 1; miss <= 4; ++miss)
    EXPECT_EQ(door("111111"), outcome(R"({"kind":"wrong","shutForSecs":null})"));
  EXPECT_EQ(door("111111"), outcome(R"({"kind":"wrong","shutForSecs":60})"));
  clock.advance(20s);
  // 60 less the 20 passed leaves 40. A try at a shut door is neither judged nor counted, so the
  // file still says 5.
  EXPECT_EQ(door("246810"), outcome(R"({"kind":"shut","secondsLeft":40})")) << "not even the right code";
  EXPECT_EQ(door_file(), R"({"misses":5,"shutUntilUnix":1773489660})");

  // The count is on disk: a process killed and started again is still shut.
  must(start());
  EXPECT_EQ(door("246810"), outcome(R"({"kind":"shut","secondsLeft":40})"));
  store_code("");
  EXPECT_EQ(door("246810"), outcome(R"({"kind":"shut","secondsLeft":40})")) << "shut comes before no code";
  store_code(config::hash_kiosk_code("246810"));

  // 20 and 40 make the full 60, and the door may be tried again from that very second. The sixth
  // miss doubles the time to 120.
  clock.advance(40s);
  EXPECT_EQ(door("111111"), outcome(R"({"kind":"wrong","shutForSecs":120})"));
  // Each advance is at least as long as the shut before it, so each try is judged. The time keeps
  // doubling until 3840 would be due, where it stays at 3600. A code with a letter in it counts as
  // a miss too.
  for (const u32 seconds : {240, 480, 960, 1920, 3600, 3600}) {
    clock.advance(std::chrono::seconds(seconds));
    EXPECT_EQ(door("12a456"), outcome(fmt::format(R"({{"kind":"wrong","shutForSecs":{}}})", seconds)));
  }
  clock.advance(3600s);
  // The right code sets the count to 0, so the next miss is free again.
  EXPECT_EQ(door("246810"), outcome(R"({"kind":"opened"})"));
  EXPECT_EQ(door_file(), R"({"misses":0})");
  EXPECT_EQ(door("111111"), outcome(R"({"kind":"wrong","shutForSecs":null})"));
}

// Five misses at once must give the same result as five in a row. If two tries read the count
// before either wrote it, one miss would be lost, the file would stay below 5 and no try would
// shut the door.
TEST_F(KioskDevice, TriesAtOnceAreCountedOneByOne) {
  store_code(config::hash_kiosk_code("246810"));
  std::vector<std::future<std::string>> tries;
  for (int guest = 0; guest < 5; ++guest) {
    tries.push_back(std::async(std::launch::async, [&] { return door("111111"); }));
  }
  int shut = 0;
  for (auto& tried : tries) shut += tried.get() == outcome(R"({"kind":"wrong","shutForSecs":60})");
  EXPECT_EQ(shut, 1);
  EXPECT_EQ(door_file(), R"({"misses":5,"shutUntilUnix":1773489660})");
}

TEST_F(KioskDevice, OnlyASaltedStretchedCodeOpensTheDoor) {
  // A bare digest in the setting, as a hand-edited file might hold, opens nothing even with its own code.
  store_code(sha256_hex("246810"));
  EXPECT_EQ(door("246810"), outcome(R"({"kind":"wrong","shutForSecs":null})"));
  store_code(config::hash_kiosk_code("246810"));
  // Too short, too long and empty: with the bare digest above these make four misses, so the next
  // try is the fifth and shuts the door.
  for (const auto* malformed : {"24681", "2468100000", ""}) {
    EXPECT_EQ(door(malformed), outcome(R"({"kind":"wrong","shutForSecs":null})")) << malformed;
  }
  EXPECT_EQ(door("24681a"), outcome(R"({"kind":"wrong","shutForSecs":60})"));
  EXPECT_EQ(door_file(), R"({"misses":5,"shutUntilUnix":1773489660})");

  // An unreadable file counts as no misses; a file that cannot be written opens nothing.
  must(write_file_atomically(data_directory / "kiosk-door.json", "[5,"));
  EXPECT_EQ(door("246810"), outcome(R"({"kind":"opened"})"));
  // Ends the grant just opened, so the refusal at the end shows that the unrecorded try gave none.
  invoke("kiosk_lock_engage");
  fs::remove(data_directory / "kiosk-door.json");
  // A directory under the file's name makes writing the count fail.
  fs::create_directory(data_directory / "kiosk-door.json");
  EXPECT_TRUE(
      failure("kiosk_door_open", R"({"code":"246810"})").starts_with("could not record the attempt: "));
  EXPECT_EQ(failure("kiosk_power", R"({"action":"shut_down"})"), "the maintenance code has not been entered");
}

TEST_F(KioskDevice, PowerAndLeavingNeedAGrantThatEndsAfterTenMinutesOrOnLocking) {
  store_code(config::hash_kiosk_code("246810"));
  EXPECT_EQ(failure("kiosk_power", R"({"action":"restart_device"})"),
            "the maintenance code has not been entered");
  EXPECT_EQ(failure("kiosk_leave"), "the maintenance code has not been entered");

  EXPECT_EQ(door("246810"), outcome(R"({"kind":"opened"})"));
  // One grant serves several actions: neither a power action nor leaving uses it up. `restart_app`
  // goes to the shell's restarts, not to its power actions.
  invoke("kiosk_power", R"({"action":"restart_device"})");
  invoke("kiosk_power", R"({"action":"shut_down"})");
  invoke("kiosk_leave");
  invoke("kiosk_leave");
  invoke("kiosk_power", R"({"action":"restart_app"})");
  EXPECT_EQ(shell.restarts, 1);
  EXPECT_EQ(power_asked(), "reboot poweroff ");
  EXPECT_THAT(
      failure("kiosk_power", R"({"action":"RestartApp"})"),
      testing::HasSubstr("unknown variant `RestartApp`, expected one of `restart_app`, `restart_device`, "
                         "`shut_down`"));

  // At exactly 600 seconds the grant has already ended.
  clock.advance(600s);
  EXPECT_EQ(failure("kiosk_leave"), "the maintenance code has not been entered");
  EXPECT_EQ(door("246810"), outcome(R"({"kind":"opened"})"));
  invoke("kiosk_lock_engage");
  EXPECT_EQ(failure("kiosk_power", R"({"action":"shut_down"})"), "the maintenance code has not been entered");
  EXPECT_TRUE(application->services().kiosk_lock.engaged());

  // A grant opened on a clock later set back ends rather than lasting longer.
  EXPECT_EQ(door("246810"), outcome(R"({"kind":"opened"})"));
  clock.advance(-1s);
  EXPECT_EQ(failure("kiosk_leave"), "the maintenance code has not been entered");
  // Unchanged since the first grant, so none of the refused power actions reached the shell.
  EXPECT_EQ(power_asked(), "reboot poweroff ");
}

TEST_F(KioskDevice, TheSystemsRefusalIsSaid) {
  store_code(config::hash_kiosk_code("246810"));
  EXPECT_EQ(door("246810"), outcome(R"({"kind":"opened"})"));
  // The code is right and the grant open; it is the system that refuses, and its own words reach
  // the caller.
  shell.power_answer = failed("systemctl refused (1)");
  EXPECT_EQ(failure("kiosk_power", R"({"action":"shut_down"})"), "systemctl refused (1)");
  EXPECT_EQ(power_asked(), "poweroff ");
}

TEST_F(KioskDevice, FactsNameTheDeviceAndTheAddressItReachesItsMasterFrom) {
  // The version is asked of the app, so a new one does not break the test; the rest of the text is
  // fixed, `linux` included.
  EXPECT_EQ(answer("kiosk_device_facts"),
            outcome(fmt::format(
                R"({{"name":"Kiosk","appVersion":"{}","platform":"linux","localAddress":"127.0.0.1"}})",
                invoke("app_version").string_or())));
}

using OtherDevice = test::AppTest;

TEST_F(OtherDevice, OnlyAKioskHasADoorALockAndFacts) {
  // Checked before set-up, and the door again on a master: the answer is about the kind of device,
  // not about missing set-up.
  for (const auto* command : {"kiosk_lock_engage", "kiosk_leave", "kiosk_device_facts"}) {
    EXPECT_EQ(failure(command), "this device is not a kiosk") << command;
  }
  EXPECT_EQ(failure("kiosk_door_open", R"({"code":"123456"})"), "this device is not a kiosk");
  EXPECT_EQ(failure("kiosk_power", R"({"action":"shut_down"})"), "this device is not a kiosk");
  invoke("setup_master");
  EXPECT_EQ(failure("kiosk_door_open", R"({"code":"123456"})"), "this device is not a kiosk");
  EXPECT_EQ(json::to_text(invoke("get_kiosk_maintenance_latest")), "[]");
}

}  // namespace
}  // namespace tessaron::app

namespace tessaron::app {
namespace {

/// The film commands as the skin installer and the kiosk's player call them, in base64 pieces.
class FilmCommands : public test::AppTest {
 protected:
  std::string append(const std::string& sha, u32 offset, std::string_view bytes) {
    return answer("kiosk_media_append",
                  fmt::format(R"({{"sha":"{}","offset":{},"base64":"{}"}})", sha, offset, base64(bytes)));
  }
  std::string read(const std::string& sha, u32 offset, u32 len) {
    return answer("kiosk_media_read",
                  fmt::format(R"({{"sha":"{}","offset":{},"len":{}}})", sha, offset, len));
  }
  std::string with_sha(const char* command, const std::string& sha) {
    return answer(command, fmt::format(R"({{"sha":"{}"}})", sha));
  }

  const std::string film = "ten bytes!";
  // Must stay below `film`: members are initialised in the order they are declared, and this one
  // reads it.
  const std::string sha = sha256_hex(film);
};

TEST_F(FilmCommands, AFilmEntersOnTheMasterAndIsReadBackInPieces) {
  EXPECT_EQ(with_sha("kiosk_media_begin", sha),
            R"({"status":"error","error":{"kind":"internal","message":"device not set up"}})");
  EXPECT_EQ(with_sha("kiosk_media_fetch", sha),
            R"({"status":"error","error":{"kind":"internal","message":"device not set up"}})");
  EXPECT_EQ(answer("kiosk_media_prune", R"({"keep":[]})"), R"({"status":"ok","data":0})")
      << "works on any device";
  invoke("setup_master");

  EXPECT_EQ(with_sha("kiosk_media_begin", sha), R"({"status":"ok","data":null})");
  // An append answers with the length so far, which is the offset the next piece must have: 3
  // here, then 3 + 7 = 10.
  EXPECT_EQ(answer("kiosk_media_append", fmt::format(R"({{"sha":"{}","offset":0,"base64":"dGVu"}})", sha)),
            R"({"status":"ok","data":3})");
  EXPECT_EQ(answer("kiosk_media_append", fmt::format(R"({{"sha":"{}","offset":3,"base64":"IGI"}})", sha)),
            R"({"status":"error","error":{"kind":"internal","message":"media bytes are not valid base64"}})");
  EXPECT_EQ(
      append(sha, 0, "ten"),
      R"({"status":"error","error":{"kind":"internal","message":"the piece does not follow what is already here"}})");
  EXPECT_EQ(append(sha, 3, " bytes!"), R"({"status":"ok","data":10})");
  EXPECT_EQ(read(sha, 0, 3), R"({"status":"ok","data":null})") << "not held until finished";
  EXPECT_EQ(answer("kiosk_media_held", fmt::format(R"({{"shas":["{}"]}})", sha)),
            R"({"status":"ok","data":[]})");
  EXPECT_EQ(with_sha("kiosk_media_finish", sha), R"({"status":"ok","data":true})");

  // A name asked twice is answered twice; one that is not held is left out, even if it is no
  // proper media name.
  EXPECT_EQ(answer("kiosk_media_held", fmt::format(R"({{"shas":["{}","{}","x"]}})", sha, sha)),
            fmt::format(R"({{"status":"ok","data":[["{}",10],["{}",10]]}})", sha, sha));
  // A read past the end is cut short: from offset 8 in ten bytes two are left, however many are
  // asked for.
  EXPECT_EQ(read(sha, 8, 100), fmt::format(R"({{"status":"ok","data":"{}"}})", base64("s!")));
  // Starting at the end, asking for nothing, and asking for one byte over 8 MiB (8,388,608) give
  // null, not an error.
  for (const auto& [offset, len] : {std::pair<u32, u32>{10, 1}, {0, 0}, {0, 8'388'609}}) {
    EXPECT_EQ(read(sha, offset, len), R"({"status":"ok","data":null})");
  }
  EXPECT_EQ(with_sha("kiosk_media_fetch", sha), R"({"status":"ok","data":true})") << "the master only looks";
  EXPECT_EQ(with_sha("kiosk_media_fetch", sha256_hex("x")), R"({"status":"ok","data":false})");
  EXPECT_EQ(read(std::string(64, 'A'), 0, 1),
            R"({"status":"error","error":{"kind":"internal","message":"not a media name"}})");

  // Bytes that are not the named film answer false and leave nothing.
  const auto other = sha256_hex("other");
  EXPECT_EQ(append(other, 0, "not other"), R"({"status":"ok","data":9})");
  EXPECT_EQ(with_sha("kiosk_media_finish", other), R"({"status":"ok","data":false})");
  // The failed finish removed the file, so there is nothing left to finish a second time.
  EXPECT_EQ(with_sha("kiosk_media_finish", other),
            R"({"status":"error","error":{"kind":"internal","message":"no such file"}})");
  EXPECT_EQ(with_sha("kiosk_media_begin", "ABC"),
            R"({"status":"error","error":{"kind":"internal","message":"not a media name"}})");
  EXPECT_EQ(answer("kiosk_media_prune", R"({"keep":[]})"), R"({"status":"ok","data":1})");
}

TEST_F(FilmCommands, OnlyTheMasterTakesFilmsIn) {
  // The profile makes this device a kiosk whose master cannot be reached, and takes effect with
  // the `start()` below.
  must(save_device_profile(data_directory, {.role = "kiosk",
                                            .master_url = "https://127.0.0.1:1",
                                            .device_id = "kiosk-1",
                                            .device_token = std::string(64, 'a'),
                                            .master_cert_sha256 = std::string(64, 'b')}));
  must(start());
  for (const auto* command : {"kiosk_media_begin", "kiosk_media_finish"}) {
    EXPECT_EQ(with_sha(command, sha),
              R"({"status":"error","error":{"kind":"internal","message":"master-only operation"}})");
  }
  EXPECT_EQ(append(sha, 0, film),
            R"({"status":"error","error":{"kind":"internal","message":"master-only operation"}})");
  // The refused commands leave nothing behind, not even the directory.
  EXPECT_FALSE(fs::exists(data_directory / "kiosk-media"));
  EXPECT_EQ(with_sha("kiosk_media_fetch", sha), R"({"status":"ok","data":false})") << "a master out of reach";
}

}  // namespace
}  // namespace tessaron::app
