/*
 * Tests the commands that manage people, PINs, roles and settings, and the submission of order
 * commands. The fixture creates the venue and its first person, and later calls pass her id as the
 * actor, often with her PIN proof. Refusals are compared word for word, since they name the
 * permission that was lacking. The last two tests follow data over several calls: roles that are
 * replaced and restored, and a command sent twice.
 */
#include "base/crypto.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

/// A new venue whose first person, Nino, has just chosen her PIN.
class NewVenue : public AppTest {
 protected:
  // The order matters: the first person can be created without an actor, and her id has to be read
  // back before a PIN can be set for her.
  NewVenue() {
    invoke("setup_master");
    invoke("staff_create", R"({"name":"Nino","role":"owner"})");
    nino = invoke("get_staff")[0]["id"].string_or();
    invoke("set_staff_pin", with({{"staffId", nino}, {"pinHash", proof}}));
  }

  static std::string with(json::Object arguments) { return json::Value(std::move(arguments)).dump(); }

  // The same hex digest of the PIN serves as pinHash when it is set and as pinProof when it is
  // shown.
  const std::string proof = sha256_hex("1234");
  std::string nino;
};

TEST_F(NewVenue, OnlyTheFirstPersonNeedsNoGate) {
  // The same call that worked for Nino in the fixture is refused now that somebody exists.
  EXPECT_EQ(answer("staff_create", R"({"name":"Gio","role":"owner"})"),
            R"({"status":"error","error":{"kind":"rejected","rejection":{"code":"FORBIDDEN",)"
            R"("message":"adding a colleague needs someone who may staff.write","permission":"staff.write",)"
            R"("reason":null}}})");
  invoke("staff_create", with({{"name", "Gio"}, {"role", "waiter"}, {"actorStaffId", nino}}));

  EXPECT_EQ(answer("get_staff_holding", R"({"permission":"order.write"})"),
            R"({"status":"ok","data":[{"id":")" + nino +
                R"(","name":"Nino","role":"owner","active":true,)"
                R"("hasPin":true,"source":"local","avatarUrl":null,"lastActiveAt":null}]})");
  // Leaving Nino out empties the list, so Gio is not offered as a holder.
  EXPECT_EQ(invoke("get_staff_holding", with({{"permission", "order.write"}, {"exceptStaffId", nino}})),
            parsed("[]"));
}

TEST_F(NewVenue, ClearingAPinTakesAManagersOwnPin) {
  const auto clear_with = [&](const std::string& pin_proof) {
    return with({{"id", nino}, {"actorStaffId", nino}, {"pinProof", pin_proof}});
  };
  const auto sign_in = with({{"staffId", nino}, {"pinProof", proof}});
  EXPECT_EQ(failure("staff_clear_pin", clear_with("wrong")),
            "APPROVAL_REQUIRED: resetting a PIN needs someone who may staff.write, and their PIN");
  // A check of a PIN answers an outcome and does not fail, so the same call can be compared before
  // and after the clearing.
  EXPECT_EQ(invoke("verify_staff_pin", sign_in), "accepted");
  invoke("staff_clear_pin", clear_with(proof));
  EXPECT_EQ(invoke("verify_staff_pin", sign_in), "wrong_pin");
}

TEST_F(NewVenue, TheVenueNameIsTypedInFullButNotToTheLetterCase) {
  invoke("set_venue_config", R"({"entries":[["venue.name","Café Roma"]]})");
  const auto typing = [&](std::string_view name) {
    return with({{"confirmVenueName", name}, {"staffId", nino}, {"pinProof", proof}});
  };
  // Letter case, beyond ASCII too, and punctuation are ignored, so "CAFÉ-ROMA!" matches "Café
  // Roma". The accent counts, so "Cafe Roma" below does not.
  invoke("authorize_backoffice_disconnect", typing("CAFÉ-ROMA!"));
  EXPECT_EQ(failure("authorize_backoffice_disconnect", typing("Cafe Roma")),
            "INVARIANT: the venue name does not match");
}

TEST_F(NewVenue, TheListOfSettingsLeavesOutTheSealedOnes) {
  invoke("set_kiosk_maintenance_code", with({{"actorStaffId", nino}, {"code", "654321"}}));
  // An ordinary setting beside the sealed code shows that the list leaves one entry out and is not
  // simply empty.
  invoke("set_venue_config_as",
         with({{"actorStaffId", nino}, {"entries", parsed(R"([["security.lock","60"]])")}}));
  EXPECT_EQ(invoke("list_venue_config"), parsed(R"([["security.lock","60"]])"));
}

TEST_F(NewVenue, TheRosterAndTheRolesGoToTheBackOfficeAndComeBack) {
  const auto roster = R"({"members":[{"id":"a","name":"Ana","role":"cook"}]})";
  EXPECT_EQ(failure("set_staff", roster),
            "the roster is the backoffice pull's to write, and this venue is not connected to one");
  // The same roster is accepted once a sync credential is stored.
  invoke("store_set", R"({"key":"sync_credential","value":""})");
  EXPECT_EQ(invoke("set_staff", roster)[0]["type"], "staff.updated");

  // Gives the cook order.write locally. The served roles that follow replace it with cash.move,
  // and restoring brings order.write back.
  invoke("set_roles", with({{"entries", parsed(R"([{"role":"owner","bundle":"full","grants":[]},
                                                   {"role":"cook","grants":["order.write"]}])")},
                            {"defaultBundle", "standard"},
                            {"actorStaffId", nino}}));
  invoke("set_served_roles",
         R"({"roles":[{"role":"owner","bundle":"full"},{"role":"cook","permissions":["cash.move"]}]})");
  EXPECT_EQ(invoke("get_permissions", R"({"staffId":"a"})"), parsed(R"(["cash.move"])"));
  EXPECT_EQ(invoke("restore_preserved_roles"), true);
  EXPECT_EQ(invoke("get_permissions", R"({"staffId":"a"})"), parsed(R"(["order.write"])"));
  // The preserved roles are used up by the first restore, so a second has nothing to do and says
  // so.
  EXPECT_EQ(invoke("restore_preserved_roles"), false);
}

TEST_F(NewVenue, ASubmittedCommandIsAnsweredFromTheLogTheSecondTime) {
  const auto open_order =
      with({{"command",
             json::Object{
                 {"commandId", "c1"},
                 {"type", "order.open"},
                 {"deviceId", "master"},
                 {"staffId", nino},
                 {"issuedAt", ""},
                 {"payload", parsed(R"({"orderType":"take_away","channel":"takeaway","brand":"roma"})")}}}});
  const auto events = invoke("submit_command", open_order)["events"];
  // The same commandId returns the first run's events marked as a duplicate, not a second order.
  EXPECT_EQ(
      invoke("submit_command", open_order),
      json::Value(json::Object{{"events", events}, {"duplicate", true}, {"bufferedLocalOrderId", nullptr}}));
  // afterSeq is exclusive, hence the minus one to include the first event. Equality also shows
  // that the repeat added nothing to the end of the log.
  EXPECT_EQ(invoke("list_events", with({{"afterSeq", *events[0]["seq"].integer() - 1}})), events);
}

}  // namespace
}  // namespace tessaron::test
