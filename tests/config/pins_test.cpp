/*
 * Runs the PIN checks against a staff table whose fixture holds one owner, nino, with the PIN
 * 1234. The counted check reads and updates the attempt columns of the staff row, which the tests
 * then look at as JSON. Time is the member now, so a wait passes when a test moves that member,
 * with no sleeping.
 */
#include "config/pins.h"

#include "base/crypto.h"
#include "config/fixture.h"
#include "config/pin_hash.h"

namespace tessaron::config {
namespace {

using namespace std::chrono_literals;

class Pins : public ConfigTest {
 protected:
  Pins() {
    hire("nino", "owner");
    give_pin("nino", "1234");
  }

  void give_pin(std::string_view id, std::string_view pin) {
    // The arguments bind by number, so the id comes first although the statement uses it last.
    must(db.run("UPDATE staff SET pin_hash = ?2 WHERE id = ?1", id, hash_pin(sha256_hex(pin), 1)));
  }

  /// The counted check of a manager's PIN, as the answer or the refusal.
  std::string counted(std::string_view id, std::string_view pin) {
    // A refusal is the outer error, while a wrong PIN is a successful call that answers false.
    const auto right = verify_staff_pin_counted(db, id, sha256_hex(pin), Permission::DataReset, now);
    return right ? (*right ? "right" : "wrong") : error_of(right);
  }

  std::string attempts(std::string_view id) {
    return json::to_text(must(db.one<std::pair<i64, std::optional<std::string>>>(
        "SELECT pin_attempts, pin_attempt_at FROM staff WHERE id = ?1", id)));
  }

  Instant now = parse_timestamp("2026-03-10T12:00:00Z").value();
};

TEST_F(Pins, TheWaitDoublesFromTheFourthWrongPinAndOnlyARightOneEndsIt) {
  for (int n = 0; n < 3; ++n) EXPECT_EQ(counted("nino", "0000"), "wrong");
  EXPECT_EQ(counted("nino", "1234"), "right") << "three wrong PINs leave the door open";
  EXPECT_EQ(attempts("nino"), "[0,null]");

  for (int n = 0; n < 3; ++n) counted("nino", "0000");
  // Three wrong PINs are already counted, so the first pass makes the fourth and brings a wait of
  // 1 s; the eighth brings 16 s, and the ninth stays there.
  for (const i64 wait : {1, 2, 4, 8, 16, 16}) {
    EXPECT_EQ(counted("nino", "0000"), "wrong");
    EXPECT_EQ(must(read_pin_attempts(db, "nino", now)), wait);
    // One millisecond before the end the right PIN is still refused, with the rest rounded up to 1
    // s. The next millisecond opens the window.
    now += std::chrono::seconds(wait) - 1ms;
    EXPECT_EQ(counted("nino", "1234"), "too many wrong PINs — wait 1s and try again")
        << "a refused try neither counts nor moves the window";
    now += 1ms;
  }
  EXPECT_EQ(counted("nino", "1234"), "right");
  EXPECT_EQ(attempts("nino"), "[0,null]");
}

TEST_F(Pins, AnOddAttemptTimeNeverShortensTheWait) {
  const std::pair<const char*, std::optional<i64>> cases[] = {
      {"2026-03-10T12:00:30.000Z", 16}, {"2026-03-10T11:59:50.000Z", 6}, {"yesterday", std::nullopt}};
  for (const auto& [stamp, wait] : cases) {
    must(db.run("UPDATE staff SET pin_attempts = 9, pin_attempt_at = ?1", stamp));
    // With nine attempts the full wait is 16 s. A stamp 30 s ahead of now gives 16 and not 46, and
    // one 10 s back leaves 6.
    EXPECT_EQ(must(read_pin_attempts(db, "nino", now)), wait) << stamp;
  }
}

TEST_F(Pins, OnlyARightPinOfSomeoneEntitledPasses) {
  hire("walt", "waiter");
  give_pin("walt", "5555");
  hire("gone", "owner", false);
  give_pin("gone", "7777");
  hire("new", "owner");

  EXPECT_EQ(counted("walt", "5555"), "wrong") << "a right PIN without the permission";
  EXPECT_EQ(attempts("walt"), "[0,null]");
  EXPECT_EQ(counted("gone", "7777"), "wrong");
  EXPECT_EQ(counted("new", ""), "wrong");
  EXPECT_EQ(counted("stranger", "1234"), "wrong");
  EXPECT_EQ(attempts("new"), "[0,null]") << "someone without a PIN has nothing to count";
  EXPECT_EQ(must(verify_replicated_pin(db, "new", sha256_hex("1234"), now)), PinVerdict::WrongPin);
  EXPECT_EQ(attempts("new"), "[0,null]");

  // The uncounted check, of promotion and of a replica, knows of no lockout.
  for (int n = 0; n < 8; ++n) counted("nino", "0000");
  // The clock stood still above, so the fourth wrong PIN started a wait and the next four were
  // refused. The right PIN passes here all the same.
  EXPECT_TRUE(must(verify_pin_with_permission(db, "nino", sha256_hex("1234"), Permission::DataReset)));
  EXPECT_FALSE(must(verify_pin_with_permission(db, "nino", sha256_hex("0000"), Permission::DataReset)));
  EXPECT_FALSE(must(verify_pin_with_permission(db, "walt", sha256_hex("5555"), Permission::DataReset)));
  EXPECT_FALSE(must(verify_pin_with_permission(db, "new", sha256_hex(""), Permission::OrderWrite)));
}

TEST_F(Pins, SigningInTellsANobodyFromAWrongPin) {
  set("permissions", R"({"roles": {"owner": "full", "guest": {"grants": []}}})");
  hire("gia", "guest");
  give_pin("gia", "4321");
  EXPECT_EQ(must(verify_replicated_pin(db, "gia", sha256_hex("4321"), now)), PinVerdict::NothingGranted);
  // The PIN is judged before the grants, so a wrong one does not reveal that the role has none.
  EXPECT_EQ(must(verify_replicated_pin(db, "gia", sha256_hex("1234"), now)), PinVerdict::WrongPin);
  EXPECT_EQ(must(verify_replicated_pin(db, "nino", sha256_hex("1234"), now)), PinVerdict::Accepted);
}

}  // namespace
}  // namespace tessaron::config
