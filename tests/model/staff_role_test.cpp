/*
 * Checks how roles and their grants are read, both as arguments and as entries of a stored role
 * map. Arguments go through `read_value` and are refused on an unknown permission or a wrong
 * shape. Stored entries go through `reread_stored`, which keeps permission names it does not know.
 */
#include "model/staff_role.h"

#include <gtest/gtest.h>

#include "json/json.h"
#include "model/staff.h"
#include "support/support.h"

namespace tessaron {
namespace {

using test::read_value;

TEST(RoleArguments, EachFormReadsTheSameAndNothingUnknownIsGranted) {
  // A permission may be written as a string or as a map from its name to null, and both must give
  // the same grants. The nulls fill optional places in the array form, and the unknown key `extra`
  // is ignored in the object form.
  EXPECT_EQ(read_value<RoleGrants>(R"(["bar", null, [{"order.write": null}], null])"),
            read_value<RoleGrants>(R"({"role": "bar", "grants": ["order.write"], "extra": 1})"));
  EXPECT_EQ(read_value<ServedRole>(R"({"role": "bar", "permissions": ["order.fly"]})"),
            read_value<ServedRole>(R"(["bar", null, null, ["order.fly"]])"));

  // The first row shows that the fourth place must be present even though null is accepted there.
  const struct {
    std::string_view text;
    std::string (*read)(std::string_view);
    std::string_view why;
  } refused[] = {
      {R"(["bar", null, []])", read_value<RoleGrants>,
       "invalid length 3, expected struct RoleGrants with 4 elements"},
      {R"({"role": "bar", "grants": ["order.fly"]})", read_value<RoleGrants>, "unknown variant `order.fly`"},
      {R"({"role": "bar", "grants": [{"order.write": 1}]})", read_value<RoleGrants>,
       "invalid type: integer `1`, expected unit"},
      {R"({"role": "bar", "grants": [{"order.write": null, "order.void": null}]})", read_value<RoleGrants>,
       "invalid value: map, expected map with a single key"},
      {R"({"role": "bar", "permissions": [7]})", read_value<ServedRole>,
       "invalid type: integer `7`, expected a string"},
      {R"({"id": "a", "name": "Ana", "role": "bar", "pin": "1"})", read_value<StaffUpsert>,
       "unknown field `pin`"},
  };
  // Only the start is compared, because a message may go on to list the names that would have been
  // accepted.
  for (const auto& [text, read, why] : refused) EXPECT_THAT(read(text), testing::StartsWith(why)) << text;
}

/// How a stored role map entry reads from its text, written out again, or why it does not read.
template <class T>
std::string reread_stored(std::string_view text) {
  const auto record = json::from_text<T>(text);
  return record ? json::to_text(*record) : record.error().message;
}

TEST(RoleGrant, ReadsEitherFormOfAStoredRole) {
  // A bare "full" and an object with that bundle stay distinct when written back. The unknown
  // grant survives, but the unknown key `colour` does not.
  const std::pair<const char*, const char*> cases[] = {
      {R"("full")", R"("full")"},
      {R"({"bundle":"full"})", R"({"bundle":"full","grants":[],"label":null})"},
      {R"({})", R"({"bundle":null,"grants":[],"label":null})"},
      {R"({"bundle":null,"label":null})", R"({"bundle":null,"grants":[],"label":null})"},
      {R"({"grants":["order.write","no.such"],"colour":"red"})",
       R"({"bundle":null,"grants":["order.write","no.such"],"label":null})"},
  };
  for (const auto& [stored, read] : cases) EXPECT_EQ(reread_stored<RoleGrant>(stored), read) << stored;
}

TEST(RoleGrant, RefusesWhatIsNeitherForm) {
  // A null list, a repeated key, a number and an array all end in the same message. The position
  // that may follow is why only its start is matched.
  for (const auto* stored :
       {R"({"grants":null})", R"({"bundle":"full","bundle":"standard"})", "7", R"(["full"])"}) {
    EXPECT_THAT(reread_stored<RoleGrant>(stored),
                testing::StartsWith("data did not match any variant of untagged enum RoleGrant"))
        << stored;
  }
}

}  // namespace
}  // namespace tessaron
