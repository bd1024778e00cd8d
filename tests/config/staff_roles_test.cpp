/*
 * Follows a venue's role map from the two places it can come from, a save in the editor and a list
 * served by the backoffice, to the stored permissions document. check_save judges a proposed list,
 * and build_role_map_document turns a list into the text to store. The calls that resolve, adopt
 * or restore a map return entries, which have to be written before a later call can see them. A
 * first served map sets the venue's own aside, and the last tests check when that copy returns and
 * when it is dropped.
 */
#include "config/staff_roles.h"

#include "config/fixture.h"
#include "config/permissions.h"
#include "config/served_roles.h"

namespace tessaron::config {
namespace {

using enum Permission;

// The tests on granting rest on hr, which may write roles but lacks order.void. The waiter has a
// colleague but no entry here.
constexpr std::string_view venue_map = R"({"roles": {"owner": "full",
  "hr": {"grants": ["order.write", "register.close", "cash.move", "cameras.read", "terminal.write",
                    "roles.write", "staff.write"]},
  "cook": {"grants": [], "label": "Chef"}}})";

class Roles : public ConfigTest {
 protected:
  Roles() {
    hire("olga", "owner");
    hire("hana", "hr");
    hire("walt", "waiter");
    hire("carl", "cook");
    set("permissions", venue_map);
  }

  /// The roles as the editor lists them, with one changed or added.
  std::vector<RoleGrants> listed_with(const RoleGrants& changed) {
    auto roles = must(list_roles(db));
    // A save carries the whole list. The old entry has to go first, or the changed role would
    // appear twice and be refused for its id.
    std::erase_if(roles, [&](const auto& role) { return role.role == changed.role; });
    roles.push_back(changed);
    return roles;
  }

  void write(const SettingEntries& entries) {
    for (const auto& [key, value] : entries) set(key, value);
  }

  Result<ServedOutcome> pull(std::string_view served) {
    // A refusal returns from here before anything is written, so the stored map stays as it was.
    // The text null becomes an empty optional, which stands for no served map.
    const auto map = TRY(
        resolve_served_role_map(db, must(json::from_text<std::optional<std::vector<ServedRole>>>(served))));
    write(map.entries);
    return map.outcome;
  }

  std::string stored_map() { return must(venue_config_value(db, "permissions")).value(); }
  std::string ownership() { return json::to_text(must(roles_ownership(db))); }
};

TEST_F(Roles, ASaveHasToBeWellFormed) {
  const std::pair<RoleGrants, const char*> cases[] = {
      {{.role = " "}, "a role needs a name"},
      {{.role = " bar"}, "the role name \" bar\" has spaces around it"},
      {{.role = "sous", .label = " CHEF "},
       "there are two roles called \"CHEF\" — two roles cannot read the same"},
      {{.role = "bar", .bundle = "Standard"}, "\"Standard\" is not a set of permissions this version ships"},
      {{.role = "bar", .bundle = "manager"}, "(no error)"}};
  // The cook is labelled Chef, so " CHEF " collides once it is trimmed and compared without regard
  // to case. Bundle names get no such leniency, as "Standard" shows.
  for (const auto& [role, refusal] : cases) {
    EXPECT_EQ(error_of(check_save(db, "olga", listed_with(role), "standard")), refusal);
  }
  EXPECT_EQ(error_of(check_save(db, "olga", {{.role = "a"}, {.role = "a"}}, "standard")),
            "there are two roles with the id \"a\" — ids have to be distinct");
  // The blank name would be refused too, but the answer is about the account, so the permission is
  // checked first.
  EXPECT_EQ(error_of(check_save(db, "walt", {{.role = " "}}, "standard")),
            "this account may not roles.write");
}

TEST_F(Roles, NobodyGrantsWhatTheyDoNotHold) {
  EXPECT_EQ(
      error_of(check_save(db, "hana", listed_with({.role = "waiter", .grants = {OrderVoid}}), "standard")),
      "you cannot give waiter order.void — you do not hold it yourself");
  // The default bundle is a grant as well, since it reaches the roles that the map does not name.
  EXPECT_EQ(error_of(check_save(db, "hana", must(list_roles(db)), "full")),
            "you cannot hand every unnamed role order.void — you do not hold it yourself");
  // Cutting the owner from full to standard hands out nothing new, so hana may do it although she
  // does not hold full herself.
  EXPECT_TRUE(check_save(db, "hana", listed_with({.role = "owner", .bundle = "standard"}), "standard"));

  // Leaving a narrow role out of the map would hand it a wide default.
  set("permissions", R"({"default": "full", "roles": {"hr": {"grants": ["roles.write"]}}})");
  EXPECT_EQ(error_of(check_save(db, "hana", {}, "full")),
            "you cannot give hr order.write — you do not hold it yourself");
}

TEST_F(Roles, SomeoneActiveHasToKeepManagement) {
  hire("hana", "hr", false);
  // With hana inactive, olga is the one person left who can manage, so leaving her out of the
  // count fails and leaving walt out does not.
  EXPECT_FALSE(must(others_keep_management(db, "olga")));
  EXPECT_TRUE(must(others_keep_management(db, "walt")));
  // The owner would keep roles.write here, which alone is not enough to count as management.
  EXPECT_EQ(
      error_of(check_save(db, "olga", listed_with({.role = "owner", .grants = {RolesWrite}}), "standard")),
      nobody_keeps_management().error().message);
}

TEST_F(Roles, TheDocumentIsWrittenInItsShortestForm) {
  const std::vector<RoleGrants> roles{{.role = "waiter", .bundle = "service", .label = " "},
                                      {.role = "gm", .grants = {OrderVoid, OrderWrite}, .label = " Manager "},
                                      {.role = "owner", .bundle = "full", .label = "Boss"}};
  // A blank label is dropped, and a bundle without a label shrinks to a plain string. Labels are
  // trimmed, and roles come out in the order of their ids, not of the list.
  EXPECT_EQ(
      must(build_role_map_document(db, roles, "standard")),
      R"({"default":"standard","roles":{"gm":{"grants":["order.void","order.write"],"label":"Manager"},)"
      R"("owner":{"bundle":"full","label":"Boss"},"waiter":"service"},"v":1})");
}

TEST_F(Roles, AServedMapIsTakenInWithNotes) {
  const auto outcome = must(pull(R"([
    {"role": " owner", "bundle": "manager", "label": "Boss"},
    {"role": "hr", "bundle": "full", "permissions": ["staff.manage", "x.y", "order.write"]},
    {"role": "bar", "bundle": "barista"},
    {"role": "door"}])"));
  // The served id is trimmed, and the bundle manager is stored as full. In the list of hr,
  // staff.manage becomes staff.write and x.y is dropped. The owner's label is locked because it
  // was served, while the cook, whom nobody served, keeps a label of the venue's own.
  EXPECT_EQ(
      stored_map(),
      R"({"default":"standard","lockedLabels":["owner"],"managed":true,"roles":{"bar":"standard",)"
      R"("cook":{"bundle":"standard","label":"Chef"},"door":"standard",)"
      R"("hr":{"grants":["order.write","staff.write"]},"owner":{"bundle":"full","label":"Boss"}},"v":1})");
  EXPECT_THAT(outcome.notes,
              testing::ElementsAre(
                  "permissions: role hr came with both a bundle (full) and a list; the list wins",
                  "permissions: role hr grants unknown permission x.y; ignored",
                  "permissions: role bar names unknown bundle barista; standard applied",
                  "permissions: role door came with neither a bundle nor a list; standard applied",
                  "permissions: 2 colleague(s) hold roles the backoffice does not serve (cook, waiter); "
                  "they hold standard until it names them"));
  // These are the roles behind the last note, one colleague each: carl as cook and walt as waiter.
  EXPECT_EQ(json::to_text(outcome.unserved),
            R"([{"role":"cook","label":"Chef","count":1},{"role":"waiter","label":null,"count":1}])");
}

TEST_F(Roles, AServedMapThatContradictsItselfIsRefusedWhole) {
  // The two ids differ until they are trimmed, so the comparison has to come after that.
  EXPECT_EQ(error_of(pull(R"([{"role": " gm"}, {"role": "gm"}])")),
            "the backoffice served two roles with the id \"gm\" — the map was not applied");
  EXPECT_EQ(error_of(pull(R"([{"role": "a", "label": "Boss"}, {"role": "b", "label": "BOSS"}])")),
            "the backoffice served two roles reading \"BOSS\" — the map was not applied");
}

TEST_F(Roles, AManagedMapLetsOnlyUnlockedLabelsChange) {
  must(pull(R"([{"role": "owner", "bundle": "full", "label": "Boss"}])"));
  const auto changed = [&](std::string_view id, auto change) {
    auto roles = must(list_roles(db));
    // The id has to be in the list, because the result of the search is dereferenced unchecked.
    change(*std::ranges::find(roles, id, &RoleGrants::role));
    return roles;
  };
  const auto relabel = [](RoleGrants& role) { role.label = "Captain"; };
  // The list of grants must not be empty here. The cook has none in the venue's own map, but the
  // pull above has put that role on standard.
  const auto narrow = [](RoleGrants& role) { role.grants.pop_back(); };
  for (const auto& roles :
       {changed("owner", relabel), changed("cook", narrow), listed_with({.role = "new"})}) {
    EXPECT_EQ(error_of(check_save(db, "olga", roles, "standard")),
              "the role map is managed by the backoffice — change it there");
  }

  const auto relabelled = changed("cook", relabel);
  must(check_save(db, "olga", relabelled, "standard"));
  set("permissions", must(build_role_map_document(db, relabelled, "standard")));
  // Building the document carries over the managed mark and the locked labels, so a permitted save
  // does not release the map. The three preserved roles are owner, hr and cook.
  EXPECT_EQ(ownership(), R"({"managed":true,"lockedLabels":["owner"],"preservedRoles":3})");
}

TEST_F(Roles, TheVenuesOwnMapOutlivesEveryPull) {
  EXPECT_TRUE(must(pull("null")).notes.empty());
  EXPECT_FALSE(must(restore_preserved_role_map(db)));

  must(pull(R"([{"role": "owner", "bundle": "full"}])"));
  // The second pull finds a served map in place. It must not copy that over the preserved one, or
  // the venue's own map would be lost.
  must(pull(R"([{"role": "owner", "bundle": "standard"}])"));
  EXPECT_EQ(must(restore_preserved_role_map(db)).value().front().second, venue_map);
  must(pull("null"));
  // When the backoffice serves no map any more, the venue's text comes back character for
  // character, and the copy is gone afterwards.
  EXPECT_EQ(stored_map(), venue_map);
  EXPECT_EQ(ownership(), R"({"managed":false,"lockedLabels":[],"preservedRoles":null})");
}

TEST_F(Roles, AdoptingKeepsTheServedMapAndForgetsTheCopy) {
  // Without a served map there is nothing to adopt, and so nothing to write.
  EXPECT_TRUE(must(adopt_served_role_map(db)).empty());
  must(pull(R"([{"role": "cook", "bundle": "full", "label": "Cook"}])"));
  write(must(adopt_served_role_map(db)));
  // The grants and the label stay as served; only the marks of a managed map are gone, which makes
  // it the venue's own to edit.
  EXPECT_EQ(stored_map(),
            R"({"default":"standard","roles":{"cook":{"bundle":"full","label":"Cook"}},"v":1})");
  EXPECT_FALSE(must(restore_preserved_role_map(db)));
}

}  // namespace
}  // namespace tessaron::config
