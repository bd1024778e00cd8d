// The main that every test program shares.

#include <cstdlib>

#include "support/support.h"

namespace tessaron::test {
namespace {

class CrashedTest : public testing::TestWithParam<int> {};

/// A brief run names only the tests that failed, so a seeded test that crashed has to be named by the main.
TEST_P(CrashedTest, IsNamedWithItsSeed) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_DEATH(std::abort(), "crashed in Seed/CrashedTest\\.IsNamedWithItsSeed/17\n");
}

INSTANTIATE_TEST_SUITE_P(Seed, CrashedTest, testing::Values(17), testing::PrintToStringParamName());

}  // namespace
}  // namespace tessaron::test
