/*
 * Stores role maps and staff rows, then checks the grants that come out, first by role name and
 * then for a person. Faults inside a readable map cost only the entry concerned, whereas an
 * unreadable map makes the answer depend on whether an active manager is on the staff. The tests
 * therefore hire people in a deliberate order, and a changed order changes the grants expected.
 */
#include "config/permissions.h"

#include "config/fixture.h"

namespace tessaron::config {
namespace {

using enum Permission;
using Permissions = ConfigTest;

// What a role gets when nothing valid says otherwise, so most fallbacks below end here.
const PermissionSet standard{OrderWrite, RegisterClose, CashMove, CamerasRead, TerminalWrite};
const PermissionSet everything = PermissionSet::all();

TEST_F(Permissions, EachFormOfARoleResolves) {
  set("permissions", R"({"roles": {
    "alias": "manager",
    "misspelt": "Full",
    "both": {"bundle": "standard", "grants": ["data.reset"]},
    "retired": {"grants": ["settings.venue", "data.destructive", "from.the.future"]},
    "costing": {"grants": ["costing.write"]},
    "guest": {"label": "Guest"}}})");
  // Role and bundle names are case-sensitive, so "Alias" and "Full" fall back to standard. A
  // bundle beside grants wins and data.reset is not added. Older grant names widen into several
  // permissions, unknown ones vanish, costing.write brings CatalogCost along, and a role with
  // neither bundle nor grants may do nothing.
  const std::pair<const char*, PermissionSet> cases[] = {
      {"alias", everything},
      {"Alias", standard},
      {"misspelt", standard},
      {"both", standard},
      {"retired",
       {CatalogWrite, VenueRead, VenueWrite, HardwareRead, HardwareWrite, SalesRead, SalesWrite, DataExport,
        DataReset}},
      {"costing", {CatalogCost, CostingWrite}},
      {"guest", {}}};
  for (const auto& [role, grants] : cases)
    EXPECT_EQ(must(role_grants(db, role)).list(), grants.list()) << role;

  set("permissions", R"({"default": "full"})");
  // The new map no longer lists guest, so its default applies.
  EXPECT_EQ(must(role_grants(db, "guest")), everything);
}

TEST_F(Permissions, WhatAMapGetsWrongIsLoggedAndTheTillTrades) {
  // Counts start at the log's size now, so this has to be made before the first lookup.
  const LogLines log;
  set("permissions",
      R"({"default": "everything", "roles": {"bar": "Full", "door": {"grants": ["x.y", "order.void"]}}})");
  EXPECT_EQ(must(role_grants(db, "new")), standard);
  EXPECT_EQ(must(role_grants(db, "bar")), standard);
  // One unknown grant does not cost the role its valid ones.
  EXPECT_EQ(must(role_grants(db, "door")), PermissionSet{OrderVoid});
  // Only "new" is missing from the map and needs the default, hence one line for three lookups.
  EXPECT_EQ(
      log.count("[warning] permissions: default names unknown bundle everything; falling back to standard"),
      1U);
  EXPECT_EQ(log.count("[warning] permissions: role bar names unknown bundle Full; falling back to standard"),
            1U);
  EXPECT_EQ(log.count("[warning] permissions: role door grants unknown permission x.y; ignored"), 1U);

  const LogLines unreadable;
  set("permissions", "");
  // Without an active manager the waiter below would get everything instead of standard.
  hire("olga", "owner");
  EXPECT_EQ(must(role_grants(db, "owner")), everything);
  EXPECT_EQ(must(role_grants(db, "waiter")), standard);
  EXPECT_EQ(unreadable.count("[error] venue_config permissions does not parse: "), 2U)
      << "once for every resolution";
}

TEST_F(Permissions, WithoutAReadableMapEveryoneManagesUntilThereIsAManager) {
  set("permissions", R"({"roles": {"waiter": 1}})");
  // An inactive owner does not count as a manager, so the venue is treated as having none.
  hire("olga", "owner", false);
  EXPECT_EQ(must(role_grants(db, "waiter")), everything);
  // Even then the role "staff" stays at standard.
  EXPECT_EQ(must(role_grants(db, "staff")), standard);

  // Replaces the same row, now active, which ends the waiter's full access.
  hire("olga", "owner");
  EXPECT_EQ(must(role_grants(db, "waiter")), standard);
  set("cameras.viewRoles", R"(["gm"])");
  // Once viewing roles are named, a manager outside the list loses the cameras.
  EXPECT_EQ(must(role_grants(db, "owner")), everything.without({CamerasRead}));
  EXPECT_EQ(must(role_grants(db, "gm")), everything);

  set("cameras.viewRoles", "[]");
  set("approvals.managerRoles", "[]");
  // With no role counted as manager, Olga's active row no longer helps and the waiter has
  // everything again, cameras included, since an empty viewing list shuts nobody out.
  EXPECT_EQ(must(role_grants(db, "waiter")), everything);
}

TEST_F(Permissions, ARefusalNamesWhatIsMissing) {
  hire("left", "owner", false);
  // The kiosk is refused below in spite of this owner row, so its rights do not follow from the
  // staff table.
  hire("kiosk", "owner");
  // "system" has no staff row and passes all the same.
  EXPECT_TRUE(require_permission(db, "system", DataReset));
  EXPECT_TRUE(require_permission(db, "kiosk", OrderVoid));
  for (const char* actor : {"kiosk", "kds", "left", "stranger"}) {
    const auto refused = require_permission(db, actor, OrderWriteOff);
    // Has to be an ASSERT: the lines below read the error, which a granted request would not have.
    ASSERT_EQ(error_of(refused), "this account may not order.write_off") << actor;
    EXPECT_EQ(refused.error().code, RejectionCode::Forbidden);
    EXPECT_EQ(refused.error().permission, "order.write_off");
  }
}

TEST_F(Permissions, APersonsRoleIsReadAfreshOnceTheStaffChangeInsideATransaction) {
  set("permissions", R"({"roles": {"waiter": "standard", "boss": "full"}})");
  hire("olga", "waiter");
  // Each write here is uncommitted when the next check runs, so a role remembered from an earlier
  // check would give the wrong answer. The lambda returns a Result, which rules out ASSERT macros
  // inside it.
  must(db.transaction([&]() -> Result<> {
    EXPECT_FALSE(must(staff_has_permission(db, "olga", DataReset)));
    EXPECT_TRUE(must(staff_has_permission(db, "olga", OrderWrite)));
    hire("olga", "boss");
    EXPECT_TRUE(must(staff_has_permission(db, "olga", DataReset)));
    hire("olga", "boss", false);
    // The role still holds order.write; being inactive alone takes it away.
    EXPECT_FALSE(must(staff_has_permission(db, "olga", OrderWrite)));
    return {};
  }));
  EXPECT_FALSE(must(staff_has_permission(db, "olga", OrderWrite)));
}

}  // namespace
}  // namespace tessaron::config
