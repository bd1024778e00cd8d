/*
 * Checks the rules for changing which role holds which permissions. A save passes through the
 * actor's own rights, the limits on what they may hand out, and the demand that someone can still
 * manage the venue; a refusal must leave both the stored map and the event log alone. The last
 * test replaces the venue's map by one from the back office, which blocks local saves until the
 * preserved map is restored.
 */
#include "engine/admin/staff_roles.h"

#include "config/permissions.h"
#include "config/staff_roles.h"
#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

using enum Permission;

/// The venue of `EngineTest`, with a colleague who manages roles and staff but holds nothing else.
class RoleMap : public EngineTest {
 protected:
  // The map is put in place directly, not through set_role_map, so the rules under test play no
  // part in the setup. The waiter role is not named in it and falls to the default bundle.
  RoleMap() {
    set("permissions", venue_map);
    add_staff("hana", "hr");
  }

  std::string save(std::string_view actor, const std::vector<RoleGrants>& roles,
                   std::string_view default_bundle = "standard") {
    return refusal_of(engine::set_role_map(*engine, actor, roles, default_bundle));
  }

  std::string stored_map() { return rows("SELECT value FROM venue_config WHERE key = 'permissions'"); }
  std::string announced() { return rows("SELECT actor_staff_id, type, payload FROM order_events"); }

  // Compared character for character with the stored value, so spacing and key order matter here.
  static constexpr std::string_view venue_map =
      R"({"default":"standard","roles":{"hr":{"grants":["order.write","roles.write","staff.write"]},)"
      R"("manager":"full","owner":"full"},"v":1})";

  // The same map as venue_map in list form. Tests copy it and alter one entry, so index 0 is hr,
  // Hana's own role, and index 1 is manager.
  const std::vector<RoleGrants> roles{
      {.role = "hr", .grants = {OrderWrite, RolesWrite, StaffWrite}},
      {.role = "manager", .bundle = "full"},
      {.role = "owner", .bundle = "full"},
  };
};

TEST_F(RoleMap, NobodyGrantsWhatTheyDoNotHoldAndARefusalLeavesTheMapAsItWas) {
  auto wider = roles;
  wider.push_back({.role = "waiter", .grants = {OrderWrite, OrderVoid}});
  EXPECT_EQ(save("hana", wider),
            "FORBIDDEN: you cannot give waiter order.void — you do not hold it yourself");
  // The default bundle counts as a grant as well: widening it would give unnamed roles what Hana
  // lacks.
  EXPECT_EQ(save("hana", roles, "full"),
            "FORBIDDEN: you cannot hand every unnamed role order.void — you do not hold it yourself");
  // Entry 0 is her own role, so this is an attempt to widen her own rights.
  auto promoted = roles;
  promoted[0].grants.push_back(DataExport);
  EXPECT_EQ(save("hana", promoted),
            "FORBIDDEN: you cannot give hr data.export — you do not hold it yourself");
  EXPECT_EQ(save("waiter", roles), "FORBIDDEN: this account may not roles.write");
  EXPECT_EQ(stored_map(), venue_map);
  EXPECT_EQ(announced(), "");

  // What she holds she may hand on, and she may narrow anyone.
  auto narrower = roles;
  // Hana does not hold the full bundle, but taking rights away from a role does not require
  // holding them.
  narrower[1] = {.role = "manager", .bundle = "standard"};
  narrower.push_back({.role = "waiter", .grants = {OrderWrite, StaffRead}, .label = " Server "});
  EXPECT_EQ(save("hana", narrower), "(accepted)");
  EXPECT_EQ(must(config::role_grants(db(), "manager")).list(), config::bundle("standard")->list());
  EXPECT_EQ(must(config::role_grants(db(), "waiter")), (PermissionSet{OrderWrite, StaffRead}));
  EXPECT_EQ(announced(), R"(hana|config.updated|{"keys":["permissions"]})");
  // Saving the same map again is accepted and adds no second event.
  EXPECT_EQ(save("hana", narrower), "(accepted)");
  EXPECT_EQ(announced(), R"(hana|config.updated|{"keys":["permissions"]})")
      << "an unchanged save says nothing";
}

TEST_F(RoleMap, NobodyLocksEveryoneOut) {
  const std::vector<RoleGrants> nobody_manages{{.role = "hr", .grants = {OrderWrite}},
                                               {.role = "manager", .bundle = "standard"},
                                               {.role = "owner", .bundle = "standard"}};
  EXPECT_THAT(save("owner", nobody_manages),
              testing::StartsWith("INVARIANT: this would leave nobody who can manage permissions or staff"));
  // Handing management to a role that nobody active carries is the same lock-out.
  auto to_nobody = nobody_manages;
  // The ghost role has full rights on paper, but the check looks at roles that active staff carry.
  to_nobody.push_back({.role = "ghost", .bundle = "full"});
  EXPECT_THAT(save("owner", to_nobody), testing::StartsWith("INVARIANT: this would leave nobody"));
  EXPECT_EQ(stored_map(), venue_map);

  // Giving hr its grants back is enough, because Hana is active in that role. The owner gives up
  // their own management in this save and it is still accepted: someone must remain, not
  // necessarily the actor.
  auto one_left = nobody_manages;
  one_left[0] = roles[0];
  EXPECT_EQ(save("owner", one_left), "(accepted)");
}

TEST_F(RoleMap, AServedMapStaysTheBackOfficesUntilTheVenueTakesItBack) {
  const auto served = must(json::from_text<std::vector<ServedRole>>(
      R"([{"role": "owner", "bundle": "full", "label": "Owner"}, {"role": "hr", "permissions": ["staff.manage", "permissions.manage"]}])"));
  const auto outcome = must(engine::set_served_role_map(*engine, served));
  // Roles that staff carry but the served list omits are reported with their head count; they do
  // not make the call fail.
  EXPECT_EQ(json::to_text(outcome.unserved),
            R"([{"role":"manager","label":null,"count":1},{"role":"waiter","label":null,"count":1}])");
  // The venue's own map is set aside under a second key, which the restore below reads back.
  EXPECT_EQ(rows("SELECT value FROM venue_config WHERE key = 'permissions.preserved'"), venue_map);

  // One grant is dropped so that the save asks for a real change.
  auto relisted = must(config::list_roles(db()));
  relisted[0].grants.pop_back();
  EXPECT_EQ(save("owner", relisted),
            "ILLEGAL_STATE: the role map is managed by the backoffice — change it there");

  // The answer tells whether there was a map to restore. The first call uses it up, so the second
  // returns false.
  EXPECT_TRUE(must(engine::restore_preserved_role_map(*engine)));
  EXPECT_EQ(stored_map(), venue_map);
  EXPECT_EQ(rows("SELECT value FROM venue_config WHERE key = 'permissions.preserved'"), "");
  EXPECT_FALSE(must(engine::restore_preserved_role_map(*engine)));
}

}  // namespace
}  // namespace tessaron::test
