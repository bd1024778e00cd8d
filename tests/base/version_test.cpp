// How the program compares versions: its own against a master's, and a release against another.

#include "base/version.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(Versions, CompareByTheirNumbers) {
  EXPECT_TRUE(is_older_version("1.9.9", "1.10.0"));
  EXPECT_TRUE(is_older_version("1.2.3-beta", "1.2.1"));
  EXPECT_FALSE(is_older_version("2", "2.0.0"));
  EXPECT_FALSE(is_older_version("1.10", "1.9.3"));
  EXPECT_FALSE(is_older_version("0.4.1", "0.4.1.0"));
  EXPECT_TRUE(is_older_version("0.+5", "0.1"));
  EXPECT_TRUE(is_older_version("0..9", "0.1"));
}

TEST(Versions, AReleaseIsNewerByItsNumbersAlone) {
  // The suffix of a pre-release is left out, where the plain comparison would read it as a 0.
  const struct {
    std::string_view version, than;
    bool newer;
  } cases[] = {{"1.2.3-beta", "1.2.1", true},
               {"2.0.0-beta.1", "2.0.0", false},
               {"2.0.0", "2.0.0-beta.1", false},
               {"1.10.0", "1.9.9", true},
               {"1.0.0", "1.0.0", false}};
  for (const auto& [version, than, newer] : cases) {
    EXPECT_EQ(is_newer_release(version, than), newer) << version << " over " << than;
  }
}

}  // namespace
}  // namespace tessaron
