/*
 * Checks who may act in a venue: writes made in someone's name, PIN sign-in and its growing waits,
 * and the permissions that roles give. Requests go through the app's commands, and some tests then
 * read the database to see what was recorded. Sign-in depends on the test clock, so a wait passes
 * when a test advances it. The last test uses a device that has not been set up and expects it to
 * refuse nearly everything.
 */
#include "base/crypto.h"
#include "engine/core/engine.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

/// A café whose owner, Nino, holds everything, and whose waiter, Gio, holds the standard bundle. Both have a
/// PIN.
class Venue : public AppTest {
 protected:
  // The owner is created without an actor, since there is nobody yet to act. Each id is taken from
  // position 0 of get_staff, which needs the newcomer to be listed first. That holds for Nino, Gio
  // and later Ana, but check it before adding another name.
  Venue() {
    invoke("setup_master");
    invoke("staff_create", R"({"name":"Nino","role":"owner"})");
    nino = invoke("get_staff")[0]["id"].string_or();
    invoke("staff_create", with({{"name", "Gio"}, {"role", "waiter"}, {"actorStaffId", nino}}));
    gio = invoke("get_staff")[0]["id"].string_or();
    invoke("set_staff_pin", with({{"staffId", nino}, {"pinHash", sha256_hex("1234")}}));
    invoke("set_staff_pin", with({{"staffId", gio}, {"pinHash", sha256_hex("5555")}}));
  }

  static std::string with(json::Object arguments) { return json::Value(std::move(arguments)).dump(); }

  // Folds both kinds of reply into one string: the verdict if there is data, such as "wrong_pin",
  // otherwise the message of the rejection, such as the wait. The PIN is sent as its SHA-256 hash.
  std::string sign_in(const std::string& staff_id, std::string_view pin) {
    const auto reply =
        parsed(answer("verify_staff_pin", with({{"staffId", staff_id}, {"pinProof", sha256_hex(pin)}})));
    if (const auto* verdict = reply.find("data")) return verdict->string_or();
    return reply["error"]["rejection"]["message"].string_or();
  }

  // Puts a line break after each row, so an expected "x\n" also proves that there was exactly one
  // row.
  std::string rows(std::string_view sql) {
    return with_engine([&](engine::Engine& engine) {
      std::string text;
      for (const auto& row :
           must(engine.readers().read([&](db::Connection& db) { return db.all<std::string>(sql); })))
        text += row + "\n";
      return text;
    });
  }

  std::string nino, gio;
};

TEST_F(Venue, OnlySomeoneWhoMayChangeTheVenueWritesInTheirName) {
  const auto write_as = [&](const std::string& actor, std::string_view entries) {
    return answer("set_venue_config_as", with({{"actorStaffId", actor}, {"entries", parsed(entries)}}));
  };
  const std::string refused =
      R"({"status":"error","error":{"kind":"rejected","rejection":{"code":"FORBIDDEN","message":"changing )"
      R"(approvals or the lock screen needs someone who may venue.write","permission":"venue.write","reason":null}}})";
  // A waiter, an empty id, the kiosk and an unknown id get the same refusal word for word, so the
  // answer does not tell which ids exist.
  for (const std::string& actor : {gio, std::string(), std::string("kiosk"), std::string("nobody")}) {
    EXPECT_EQ(write_as(actor, R"([["approvals.voidThresholdMinor","0"]])"), refused) << actor;
  }
  // Ana is an owner like Nino, so her refusal can come from nothing but being made inactive.
  invoke("staff_create", with({{"name", "Ana"}, {"role", "owner"}, {"actorStaffId", nino}}));
  const auto ana = invoke("get_staff")[0]["id"].string_or();
  invoke("staff_update", with({{"id", ana}, {"active", false}, {"actorStaffId", nino}}));
  EXPECT_EQ(write_as(ana, R"([["approvals.voidThresholdMinor","0"]])"), refused)
      << "who has left holds nothing";
  // Null means that none of the refused writes was stored.
  EXPECT_EQ(invoke("get_venue_config", R"({"key":"approvals.voidThresholdMinor"})"), nullptr);

  const auto events =
      invoke("set_venue_config_as",
             with({{"actorStaffId", nino},
                   {"entries", parsed(R"([["security.lockSeconds","60"],["venue.note",""]])")}}));
  // The event names the keys that changed but not their new values.
  EXPECT_EQ(events[0]["payload"], parsed(R"({"keys":["security.lockSeconds","venue.note"]})"));
  // One row, in Nino's name: the refused writes left no event behind.
  EXPECT_EQ(rows("SELECT actor_staff_id FROM order_events WHERE type = 'config.updated'"), nino + "\n");
  // An empty value is stored and comes back as "", which differs from the null of a key that was
  // not set. The capital N in the next key makes it another key.
  EXPECT_EQ(invoke("get_venue_config", R"({"key":"venue.note"})"), "");
  EXPECT_EQ(invoke("get_venue_config", R"({"key":"venue.Note"})"), nullptr);
}

TEST_F(Venue, WrongPinsSlowGuessingDownButNeverLockForGood) {
  const std::string counted =
      "SELECT pin_attempts || ' ' || COALESCE(pin_attempt_at, '-') FROM staff WHERE id = ";
  // Four wrong tries in a row are answered at once. From then on a wait applies, and it holds back
  // the right PIN as well.
  for (int attempt = 0; attempt < 4; ++attempt) EXPECT_EQ(sign_in(gio, "0000"), "wrong_pin");
  EXPECT_EQ(sign_in(gio, "5555"), "too many wrong PINs — wait 1s and try again");
  EXPECT_EQ(rows(counted + "'" + gio + "'"), "4 2026-03-14T12:00:00.000Z\n")
      << "a refused try is not counted";

  // One millisecond is left and the message still says 1s, so the remaining time is rounded up. At
  // the full second the next try is let through, and being the fifth wrong one it brings a wait of
  // 2s.
  clock.advance(std::chrono::milliseconds(999));
  EXPECT_EQ(sign_in(gio, "0000"), "too many wrong PINs — wait 1s and try again");
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(sign_in(gio, "0000"), "wrong_pin");
  EXPECT_EQ(sign_in(gio, "5555"), "too many wrong PINs — wait 2s and try again");

  // A minute outlasts each wait, so all six tries are judged and counted, which makes eleven wrong
  // ones.
  for (int attempt = 0; attempt < 6; ++attempt) {
    clock.advance(std::chrono::minutes(1));
    EXPECT_EQ(sign_in(gio, "0000"), "wrong_pin");
  }
  // 5s have passed and 11s remain, so the wait is 16s after eleven wrong tries. Had 1s and 2s gone
  // on doubling, it would be 128s.
  clock.advance(std::chrono::seconds(5));
  EXPECT_EQ(sign_in(gio, "5555"), "too many wrong PINs — wait 11s and try again");
  clock.advance(std::chrono::seconds(11));
  EXPECT_EQ(sign_in(gio, "5555"), "accepted");
  // Signing in clears both the count and the time of the last wrong try.
  EXPECT_EQ(rows(counted + "'" + gio + "'"), "0 -\n");

  // Nobody is counted who could not sign in anyway.
  invoke("staff_clear_pin", with({{"id", gio}, {"actorStaffId", nino}, {"pinProof", sha256_hex("1234")}}));
  // Five tries would be enough to bring a wait if they were counted. With the PIN cleared they are
  // not, and an unknown id gets the same "wrong_pin".
  for (int attempt = 0; attempt < 5; ++attempt) EXPECT_EQ(sign_in(gio, "0000"), "wrong_pin");
  EXPECT_EQ(sign_in("nobody", "0000"), "wrong_pin");
  EXPECT_EQ(rows(counted + "'" + gio + "'"), "0 -\n");
}

TEST_F(Venue, ARightPinThatOpensNothingIsNotCalledWrong) {
  // The waiter role is listed with neither a bundle nor grants. Being listed is what counts: the
  // default bundle does not step in, and Gio ends up with no permissions.
  invoke("set_roles", with({{"entries", parsed(R"([{"role":"owner","bundle":"full","grants":[],"label":null},
                                                   {"role":"waiter","bundle":null,"grants":[],"label":null}])")},
                            {"defaultBundle", "standard"},
                            {"actorStaffId", nino}}));
  EXPECT_EQ(sign_in(gio, "0000"), "wrong_pin");
  EXPECT_EQ(sign_in(gio, "5555"), "nothing_granted");
  // The wrong try before it had been counted. The right PIN sets the count back to 0 even though
  // it opens nothing.
  EXPECT_EQ(rows("SELECT CAST(pin_attempts AS TEXT) FROM staff WHERE name = 'Gio'"), "0\n");
  EXPECT_EQ(invoke("get_permissions", with({{"staffId", gio}})), parsed("[]"));
  EXPECT_EQ(invoke("get_staff_holding", R"({"permission":"order.write"})")[0]["name"], "Nino");
}

TEST_F(Venue, PermissionsAreAskedOfTheOneResolver) {
  // "system" holds every permission. The checks on the first and last entry also fix the order of
  // the list.
  const auto everything = invoke("get_permissions", R"({"staffId":"system"})");
  ASSERT_EQ(everything.elements().size(), 45U);
  EXPECT_EQ(everything[0], "order.write");
  EXPECT_EQ(everything[44], "terminal.write");
  EXPECT_EQ(invoke("get_permissions", R"({"staffId":"kiosk"})"), parsed(R"(["order.write","order.void"])"));
  EXPECT_EQ(invoke("get_permissions", R"({"staffId":"nobody"})"), parsed("[]"));
  EXPECT_EQ(invoke("get_permissions", with({{"staffId", gio}})), invoke("get_bundles")[0]["grants"]);

  EXPECT_EQ(invoke("get_roles_default"), "standard");
  // The waiter role is now left out of the entries, so Gio falls back to the default bundle. Under
  // "manager" that gives him the same list as "system".
  invoke("set_roles",
         with({{"entries", parsed(R"([{"role":"owner","bundle":"full","grants":[],"label":null}])")},
               {"defaultBundle", "manager"},
               {"actorStaffId", nino}}));
  EXPECT_EQ(invoke("get_roles_default"), "manager");
  EXPECT_EQ(invoke("get_permissions", with({{"staffId", gio}})), everything);
}

using NewDevice = AppTest;

TEST_F(NewDevice, AnswersNothingButTheBundlesBeforeItIsSetUp) {
  // Several of these calls name staff, brands or images that do not exist. They must still fail
  // for the missing setup, so that check has to come before a command looks at its arguments.
  const std::pair<const char*, const char*> calls[] = {
      {"submit_command",
       R"({"command":{"commandId":"c","type":"order.open","deviceId":"d","staffId":"s","issuedAt":"","payload":{}}})"},
      {"get_venue_config", R"({"key":"venue.name"})"},
      {"set_venue_config_as", R"({"actorStaffId":"system","entries":[]})"},
      {"get_kiosk_config", "{}"},
      {"get_kiosk_pause", "{}"},
      {"get_staff", "{}"},
      {"verify_staff_pin", R"({"staffId":"a","pinProof":"b"})"},
      {"get_staff_holding", R"({"permission":"order.void"})"},
      {"get_permissions", R"({"staffId":"system"})"},
      {"get_roles", "{}"},
      {"get_roles_default", "{}"},
      {"get_roles_ownership", "{}"},
      {"set_roles", R"({"entries":[],"defaultBundle":"standard","actorStaffId":"system"})"},
      {"set_served_roles", R"({"roles":null})"},
      {"adopt_served_roles", "{}"},
      {"restore_preserved_roles", "{}"},
      {"authorize_backoffice_disconnect", R"({"confirmVenueName":"a","staffId":"a","pinProof":"b"})"},
      {"set_catalog_cache", R"({"brand":"a","etag":"1","payload":"{}"})"},
      {"get_catalog", R"({"brand":"a"})"},
      {"resolve_catalog_barcode", R"({"barcode":"4006"})"},
      {"images_put", R"({"url":"a","contentType":"image/png","base64":""})"},
      {"images_get_many", R"({"urls":[]})"},
  };
  for (const auto& [command, arguments] : calls)
    EXPECT_EQ(failure(command, arguments), "device not set up") << command;

  // The bundles do not depend on a venue, so they can be read before setup.
  const auto bundles = invoke("get_bundles");
  EXPECT_EQ(bundles[0], parsed(R"({"bundle":"standard",
      "grants":["order.write","register.close","cash.move","cameras.read","terminal.write"]})"));
  EXPECT_EQ(bundles[1]["bundle"], "full");
}

}  // namespace
}  // namespace tessaron::test
