/*
 * Reads role and staff records from JSON and compares either their rewritten text or the message
 * of a failed read. One test first checks pairs of spellings that must come out equal, then a
 * table of inputs that must be refused with a given reason.
 */
#include "model/role.h"

#include <gtest/gtest.h>

#include "json/json.h"
#include "model/staff.h"
#include "support/support.h"

namespace tessaron {
namespace {

// Success and failure both come back as plain text, so one signature serves each record type and
// the table below can hold it as a function pointer.
template <class T>
std::string reread(std::string_view text) {
  const auto record = json::from_value<T>(test::parsed(text));
  return record ? json::to_text(json::to_value(*record)) : record.error().message;
}

TEST(RoleArguments, EachFormReadsTheSameAndNothingUnknownIsGranted) {
  // A grant may be a bare name or a one-key map holding null.
  EXPECT_EQ(reread<RoleGrants>(R"(["bar", null, [{"order.write": null}], null])"),
            reread<RoleGrants>(R"({"role": "bar", "grants": ["order.write"], "extra": 1})"));
  EXPECT_EQ(reread<ServedRole>(R"({"role": "bar", "permissions": ["order.fly"]})"),
            reread<ServedRole>(R"(["bar", null, null, ["order.fly"]])"));

  const struct {
    std::string_view text;
    std::string (*read)(std::string_view);
    std::string_view why;
  } refused[] = {
      {R"(["bar", null, []])", reread<RoleGrants>,
       "invalid length 3, expected struct RoleGrants with 4 elements"},
      {R"({"role": "bar", "grants": ["order.fly"]})", reread<RoleGrants>, "unknown variant `order.fly`"},
      {R"({"role": "bar", "grants": [{"order.write": 1}]})", reread<RoleGrants>,
       "invalid type: integer `1`, expected unit"},
      {R"({"role": "bar", "grants": [{"order.write": null, "order.void": null}]})", reread<RoleGrants>,
       "invalid value: map, expected map with a single key"},
      {R"({"role": "bar", "permissions": [7]})", reread<ServedRole>,
       "invalid type: integer `7`, expected a string"},
      {R"({"id": "a", "name": "Ana", "role": "bar", "pin": "1"})", reread<StaffUpsert>,
       "unknown field `pin`"},
  };
  // Matching the start leaves room for whatever the message goes on to list.
  for (const auto& [text, read, why] : refused) EXPECT_THAT(read(text), testing::StartsWith(why)) << text;
}

}  // namespace
}  // namespace tessaron
