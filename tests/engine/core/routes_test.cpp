/*
 * Compares the types of the routes that carry a handler with the announced list, so a missing,
 * extra or duplicated type fails the test.
 */
#include "engine/core/handler.h"
#include "lan/master/accepted_commands.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

TEST(Routes, TheMasterHandlesExactlyTheCommandsThatItAnnounces) {
  std::vector<std::string_view> handled;
  for (const auto& route : engine::all_routes()) {
    if (route.handler) handled.push_back(route.type);
  }
  EXPECT_THAT(handled, testing::UnorderedElementsAreArray(lan::accepted_command_types));
}

}  // namespace
}  // namespace tessaron::test
