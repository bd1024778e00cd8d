/*
 * Calls the engine's staff, PIN and maintenance-code functions directly and compares the refusal
 * text, the sign-in verdict or the stored rows with what is expected. The tests count on an owner,
 * a manager and a waiter being there from the start, the waiter with PIN 1234. Within a test the
 * steps build on each other: a person deactivated or a PIN cleared on one line decides the answer
 * on the next, so statements cannot be reordered freely.
 */
#include "engine/admin/staff.h"

#include "base/crypto.h"
#include "config/pin_hash.h"
#include "config/settings.h"
#include "engine/admin/pins.h"
#include "engine/admin/staff_roles.h"
#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

class Staff : public EngineTest {
 protected:
  // Gives the refusal text, or "(accepted)" when the edit went through, so one comparison covers
  // both outcomes. The owner acts unless a test is about a lesser actor.
  std::string edit(std::string_view id, engine::StaffEdit changes, std::string_view actor = "owner") {
    return refusal_of(engine::update_staff_member(*engine, id, std::move(changes), actor));
  }

  // The engine is handed the SHA-256 hex of the PIN, not its digits.
  PinVerdict sign_in(std::string_view id, std::string_view pin) {
    return must(engine::verify_active_staff_pin(*engine, id, sha256_hex(pin)));
  }
};

TEST_F(Staff, NobodyGrantsWhatTheyDoNotHold) {
  const auto refused = "FORBIDDEN: you cannot give {} order.void — you do not hold it yourself";
  const auto refusal_for = [&](std::string_view whom) { return fmt::format(fmt::runtime(refused), whom); };
  // The padded name comes back as "Nino", so it is trimmed before the message is built.
  EXPECT_EQ(refusal_of(engine::insert_staff_member(*engine, " Nino ", "manager", "waiter")),
            refusal_for("Nino"));
  EXPECT_EQ(edit("waiter", {.role = "manager"}, "waiter"), refusal_for("waiter"));

  // Deactivating gives nobody a permission, so a waiter may do it to a manager. Reactivating hands
  // the manager's permissions back, which counts as granting them.
  EXPECT_EQ(edit("manager", {.active = false}, "waiter"), "(accepted)");
  EXPECT_EQ(edit("manager", {.active = true}, "waiter"), refusal_for("manager"));
  EXPECT_EQ(edit("owner", {.name = "Boss"}, "waiter"), "(accepted)");
}

TEST_F(Staff, NobodyLocksEveryoneOut) {
  const auto locked_out =
      testing::StartsWith("INVARIANT: this would leave nobody who can manage permissions or staff");
  // Accepted while the owner remains; from here the owner is the last one who can manage staff,
  // which the refusals below depend on.
  EXPECT_EQ(edit("manager", {.role = "waiter"}), "(accepted)");
  EXPECT_THAT(edit("owner", {.active = false}), locked_out);
  EXPECT_THAT(edit("owner", {.role = "waiter"}), locked_out);
  // Emptying the role's grants would have the same effect as removing the person, so it meets the
  // same check.
  EXPECT_THAT(refusal_of(engine::set_role_map(*engine, "owner", {}, "standard")), locked_out);
}

TEST_F(Staff, AnEditChangesOnlyWhatItNames) {
  EXPECT_EQ(edit("waiter", {.name = " Gio ", .avatar_url = "data:x"}), "(accepted)");
  EXPECT_EQ(edit("waiter", {.active = false}), "(accepted)");
  // Name and avatar came from the first edit and active from the second; the role was named by
  // neither and is unchanged.
  EXPECT_EQ(rows("SELECT name, role, active, avatar_url FROM staff WHERE id = 'waiter'"),
            "Gio|waiter|0|data:x");
  // An empty avatar clears the column to NULL, unlike an avatar left out, which keeps the old one.
  EXPECT_EQ(edit("waiter", {.avatar_url = ""}), "(accepted)");
  EXPECT_EQ(rows("SELECT avatar_url FROM staff WHERE id = 'waiter'"), "NULL");
  EXPECT_EQ(edit("waiter", {.name = " "}), "INVARIANT: name is required");
  // Counted in characters, as the front end's box counts them, and after trimming.
  EXPECT_EQ(edit("waiter", {.name = " " + std::string(80, 'x') + " "}), "(accepted)");
  const auto too_long = "INVARIANT: a person's name is at most 80 characters";
  // One character over the limit, and refused alike when editing and when inserting.
  std::string eighty_one;
  for (int n = 0; n < 81; ++n) eighty_one += "ş";
  EXPECT_EQ(edit("waiter", {.name = eighty_one}), too_long);
  EXPECT_EQ(refusal_of(engine::insert_staff_member(*engine, eighty_one, "waiter", "owner")), too_long);
  // Even an edit that names no field has to find its person.
  EXPECT_EQ(edit("nobody", {}), "NOT_FOUND: staff nobody not found");
}

TEST_F(Staff, TheBackOfficeOwnsItsRosterUntilTheVenueAdoptsIt) {
  // Reads the number of changed people from the first event; a pull that changes nothing logs no
  // event and counts as 0.
  const auto pull = [&](const std::vector<StaffUpsert>& roster) {
    const auto events = must(engine::apply_synced_staff(*engine, roster));
    return events.empty() ? 0 : *events[0].payload["count"].integer();
  };
  const StaffUpsert ana{"a", "Ana", "waiter"}, beka{"b", "Beka", "waiter"},
      impostor{"kiosk", "Kiosk", "owner"};
  // Three people are sent and two are counted: the one whose id is "kiosk" is left out.
  EXPECT_EQ(pull({ana, impostor, beka}), 2);
  EXPECT_EQ(pull({ana, beka}), 0);
  // Beka is missing from this roster, which is the one change. The row is deactivated, not
  // deleted.
  EXPECT_EQ(pull({ana}), 1);
  EXPECT_EQ(edit("a", {.name = "Anna"}),
            "ILLEGAL_STATE: name/role/avatar are adapter-owned for synced staff");
  EXPECT_EQ(rows("SELECT id FROM staff WHERE active = 0"), "b");

  // Inactive Beka is adopted along with Ana, hence 2. After that an empty roster no longer
  // deactivates anybody.
  EXPECT_EQ(must(engine::adopt_synced_staff_rows(*engine)), 2);
  EXPECT_EQ(edit("a", {.name = "Anna"}), "(accepted)");
  EXPECT_EQ(pull({}), 0);
}

TEST_F(Staff, APinIsSetOnceAndEveryDeviceHearsOfItsChanges) {
  const auto set_pin = [&] {
    return refusal_of(engine::store_first_staff_pin(*engine, "waiter", sha256_hex("9876")));
  };
  EXPECT_THAT(set_pin(), testing::StartsWith("FORBIDDEN: this person already has a PIN"));
  must(engine::clear_staff_pin(*engine, "waiter"));
  // A person without a PIN gets the same verdict as one who mistyped it.
  EXPECT_EQ(sign_in("waiter", "1234"), PinVerdict::WrongPin);
  EXPECT_EQ(set_pin(), "(accepted)");
  EXPECT_EQ(sign_in("waiter", "9876"), PinVerdict::Accepted);
  // One event for clearing and one for setting; the refused first attempt left none.
  EXPECT_EQ(rows("SELECT type FROM order_events"), "staff.updated\nstaff.updated");
}

TEST_F(Staff, SigningInSaltsABareHashAndTellsAnEmptyRoleFromAWrongPin) {
  // Puts an unsalted hash in the row, which the first correct sign-in below replaces with a salted
  // one.
  must(db().run("UPDATE staff SET pin_hash = ?1 WHERE id = 'waiter'", sha256_hex("1234")));
  EXPECT_EQ(sign_in("waiter", "0000"), PinVerdict::WrongPin);
  EXPECT_EQ(sign_in("waiter", "1234"), PinVerdict::Accepted);
  EXPECT_EQ(rows("SELECT substr(pin_hash, 1, 14), length(pin_hash) FROM staff WHERE id = 'waiter'"),
            "pbkdf2$100000$|111");

  set("permissions", R"({"roles":{"owner":"full","waiter":{"grants":[]}}})");
  // The PIN is right, but the waiter role now grants nothing, which has a verdict of its own. Once
  // the person is inactive, the same PIN is simply wrong.
  EXPECT_EQ(sign_in("waiter", "1234"), PinVerdict::NothingGranted);
  EXPECT_EQ(edit("waiter", {.active = false}), "(accepted)");
  EXPECT_EQ(sign_in("waiter", "1234"), PinVerdict::WrongPin);
}

TEST_F(Staff, TheMaintenanceCodeOpensNothingElse) {
  // A six-digit PIN is needed here, because a four-digit one could never equal a code of 6 to 8
  // digits.
  add_staff("long", "waiter", "123456");
  const auto store = [&](std::optional<std::string> code) {
    return engine::store_kiosk_maintenance_code(*engine, "owner", code);
  };
  // The stored value has to be a salted hash as well as match, so a code kept in plain digits
  // would not pass.
  const auto opens = [&](std::string_view code) {
    const auto stored = *must(config::venue_config_value(db(), "kiosk.maintenanceCode"));
    return config::is_salted_pin_hash(stored) && config::verify_pin_hash(stored, sha256_hex(code));
  };
  EXPECT_EQ(refusal_of(store("12345")), "INVARIANT: a maintenance code is 6 to 8 digits");
  EXPECT_EQ(store("123456").error().reason, RefusalReason::MaintenanceCodeIsAPin);
  must(store("654321"));
  EXPECT_TRUE(opens("654321"));
  must(store(std::nullopt));
  EXPECT_FALSE(opens("654321"));
}

}  // namespace
}  // namespace tessaron::test
