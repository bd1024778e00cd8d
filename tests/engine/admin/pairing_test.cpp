/*
 * Covers how a device joins the venue and leaves it again. A code is minted, then redeemed with a
 * name and a role, which adds a row to the device registry; that row can be renamed, revoked and
 * at last forgotten. The code and its count of wrong guesses live between calls, so the order of
 * mint and redeem matters. The last tests read the registry together with the event log to see
 * which action a device is credited with.
 */
#include "engine/admin/pairing.h"

#include "engine/admin/devices.h"
#include "queries/device.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

// A mistyped, an expired and a withdrawn code get this same answer.
constexpr auto wrong_code = "UNAUTHENTICATED: invalid or expired pairing code";

class PairingTest : public TillTest {
 protected:
  Result<PairResponse> redeem(std::string code, std::string role = "terminal", std::string name = "Bar") {
    return pairing.redeem_pairing_code(
        {.code = std::move(code), .device_name = std::move(name), .role = std::move(role)});
  }

  std::string mint() { return pairing.mint_pairing_code().code; }

  engine::Pairing pairing{*engine};
};

TEST_F(PairingTest, TheFifthWrongCodeWithdrawsTheLiveOne) {
  // The limit counts per code: four wrong guesses leave it usable, the fifth withdraws it. The
  // third round shows that a newly minted code starts from zero again after a withdrawal.
  for (const auto& [guesses, outcome] : {std::pair{4, "(accepted)"}, {5, wrong_code}, {4, "(accepted)"}}) {
    const auto code = mint();
    // The trailing space makes a guess that is sure to be wrong, and shows that codes are not
    // trimmed.
    for (int guess = 0; guess < guesses; ++guess) EXPECT_EQ(refusal_of(redeem(code + " ")), wrong_code);
    EXPECT_EQ(refusal_of(redeem(code)), outcome);
  }
}

TEST_F(PairingTest, ACodeLivesFiveMinutes) {
  const auto code = mint();
  // Read after minting, so the code's five minutes end at or before minted_by + 300 s and the
  // refusal cannot depend on timing. The check that it is alive stays ten seconds clear of the
  // end.
  const auto minted_by = std::chrono::steady_clock::now();
  EXPECT_TRUE(pairing.pairing_code_is_alive(code, minted_by + 290s));
  EXPECT_EQ(refusal_of(pairing.redeem_pairing_code({.code = code, .role = "kds"}, minted_by + 300s)),
            wrong_code);
}

TEST_F(PairingTest, AnAssistantCannotConnectWithADevicesCode) {
  const auto code = mint();
  // The refusal does not use up the code: the same one still joins a terminal below.
  EXPECT_EQ(refusal_of(redeem(code, "agent")),
            "FORBIDDEN: this code was minted to join a device, not to connect an assistant");
  must(redeem(code));
  EXPECT_EQ(rows("SELECT role FROM device_registry WHERE role != 'master'"), "terminal");
}

TEST_F(PairingTest, OnlyKiosksAreNumbered) {
  // A kiosk's name is trimmed and, when taken, numbered; the terminal keeps its name as given,
  // leading space included.
  for (const auto* role : {"kiosk", "kiosk", "terminal"}) must(redeem(mint(), role, " Door"));
  EXPECT_EQ(rows("SELECT name FROM device_registry WHERE role != 'master' ORDER BY id"),
            "Door\nDoor 2\n Door");
}

TEST_F(PairingTest, ADeviceIsRenamedRevokedAndForgottenInThatOrder) {
  const auto id = must(redeem(mint())).device_id;
  std::string longest_name;
  // This letter takes two bytes in UTF-8, so the name is 64 characters but 128 bytes, and passes
  // because characters are counted.
  for (int count = 0; count < 64; ++count) longest_name += "é";

  EXPECT_EQ(refusal_of(rename_device_record(*engine, id, " ")), "INVARIANT: a device name cannot be blank");
  EXPECT_EQ(refusal_of(rename_device_record(*engine, id, longest_name + "x")),
            "INVARIANT: a device name is at most 64 characters");
  EXPECT_EQ(refusal_of(rename_device_record(*engine, "x", "Bar")), "NOT_FOUND: device x not found");
  // Trimmed, this is the name the device already has, so nothing is announced; the log below holds
  // one rename, not two.
  must(rename_device_record(*engine, id, " Bar "));
  must(rename_device_record(*engine, id, longest_name));

  EXPECT_EQ(refusal_of(revoke_device_record(*engine, engine->master_device_id())),
            "INVARIANT: cannot revoke the master");
  // Forgetting needs a prior revocation, so an active device cannot be deleted in one step.
  EXPECT_EQ(refusal_of(delete_forgotten_device(*engine, id)),
            fill("NOT_FOUND: device $ not found, or not revoked", id));
  must(revoke_device_record(*engine, id));
  EXPECT_EQ(refusal_of(revoke_device_record(*engine, id)),
            fill("NOT_FOUND: device $ not found or already revoked", id));
  // A revoked device stops counting as paired while its row still waits to be forgotten.
  EXPECT_EQ(must(queries::paired_devices(db())).size(), 1);
  must(delete_forgotten_device(*engine, id));

  EXPECT_EQ(rows("SELECT type FROM order_events WHERE type LIKE 'device.%' ORDER BY seq"),
            "device.paired\ndevice.renamed\ndevice.revoked\ndevice.forgotten");
}

TEST_F(PairingTest, ALastActionIsAPersonsNotTheSystems) {
  open_order();
  // Pairing follows the order and is logged too, yet neither device shows it as its last action.
  must(redeem(mint()));
  const auto devices = must(queries::device_views(db()));
  ASSERT_EQ(devices.size(), 2);
  EXPECT_FALSE(devices[0].last_action);
  EXPECT_EQ(json::to_text(devices[1].last_action),
            fill(R"({"at":"$","eventType":"order.opened","staffId":"owner"})", timestamp(clock.now())));
}

TEST_F(PairingTest, TheRowOfAMasterThatWasReplacedIsNotThisOne) {
  // As a promoted master has it: the row of the device it replaced keeps the role "master".
  must(db().run(
      "INSERT INTO device_registry (id, name, role, active) VALUES ('old', 'Old master', 'master', 1)"));
  open_order();

  const auto devices = must(queries::device_views(db()));
  ASSERT_EQ(devices.size(), 2);
  EXPECT_EQ(devices[0].id, engine->master_device_id());
  EXPECT_EQ(devices[0].last_action->event_type, "order.opened");
  EXPECT_EQ(devices[1].id, "old");
  EXPECT_FALSE(devices[1].last_action);

  EXPECT_EQ(refusal_of(revoke_device_record(*engine, engine->master_device_id())),
            "INVARIANT: cannot revoke the master");
  // Protection goes by the id of the present master, not by the role in the row, so the replaced
  // one can be revoked and forgotten.
  must(revoke_device_record(*engine, "old"));
  must(delete_forgotten_device(*engine, "old"));
}

}  // namespace
}  // namespace tessaron::test
